// The worksheet's modal boxes as HTML dialogs: the message box (OK, error icon) and the input
// box (a text field that takes the focus, OK and キャンセル). Each resolves when it is closed.

// A press beside a box leaves the focus in it, so that its keys still answer it.
for (const dialog of document.querySelectorAll('dialog')) {
  dialog.addEventListener('pointerdown', (e) => {
    if (e.target === dialog) e.preventDefault();
  });
  dialog.addEventListener('mousedown', (e) => {
    if (e.target === dialog) e.preventDefault();
  });
}

// Resolves with the value of the button that closed the box, 'cancel' for Escape. It settles
// within the pupil's key press or click itself (not at the later close event), so that the
// worksheet takes the very next click again.
function open(dialog, title) {
  dialog.querySelector('.title').textContent = title;
  dialog.returnValue = '';
  const form = dialog.querySelector('form');
  const answered = new Promise((resolve) => {
    const done = (value) => {
      form.removeEventListener('submit', onSubmit);
      dialog.removeEventListener('cancel', onCancel);
      dialog.removeEventListener('close', onClose);
      resolve(value);
    };
    const onSubmit = (e) => done(e.submitter?.value ?? 'ok');
    const onCancel = () => done('cancel');
    const onClose = () => done(dialog.returnValue || 'cancel');
    form.addEventListener('submit', onSubmit);
    dialog.addEventListener('cancel', onCancel);
    dialog.addEventListener('close', onClose);
  });
  dialog.showModal();
  return answered;
}

export async function showErrorMessage(text, title) {
  const dialog = document.getElementById('messageBox');
  dialog.querySelector('.text').textContent = text;
  const closed = open(dialog, title);
  dialog.querySelector('button').focus();
  await closed;
}

// The answer, or '' when the box is cancelled (キャンセル, Escape). A carriage return in the
// prompt breaks the line.
export async function inputBox(prompt, title) {
  const dialog = document.getElementById('inputBox');
  const field = dialog.querySelector('input');
  dialog.querySelector('.prompt').textContent = prompt.replace(/\r\n?/g, '\n');
  field.value = '';
  const closed = open(dialog, title);
  field.focus();
  const answer = await closed;
  return answer === 'ok' ? field.value : '';
}
