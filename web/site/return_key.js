// Return on a focused button, option button or check box of the window clicks it, as on the
// desktop (browsers leave option buttons and check boxes to Space). A held key repeats: one
// press, one click.
export function returnClicksFocusedControl(form) {
  form.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.ctrlKey || e.metaKey || e.altKey || e.shiftKey || e.isComposing) return;
    const control = e.target;
    if (!(control instanceof HTMLButtonElement || control instanceof HTMLInputElement)) return;
    e.preventDefault();
    if (!e.repeat && !control.disabled) control.click();
  });
}
