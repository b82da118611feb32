// The worksheet's modal boxes as HTML dialogs: the message box (OK, error icon) and the input
// box (a text field that takes the focus, OK and キャンセル). Each resolves when it is closed.

function open(dialog, title) {
  dialog.querySelector('.title').textContent = title;
  dialog.returnValue = '';
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue), {once: true});
  });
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
