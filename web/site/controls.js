// The window's controls, made from the layout rows of the core's table and shown from the
// core's data after each handler.

const px = (n) => `${n}px`;
const rgb = (c) => `rgb(${c[0]},${c[1]},${c[2]})`;
const fontOf = (f) =>
  `${f.bold ? 'bold ' : ''}${Math.round((f.points * 96) / 72)}px ` +
  (f.face === 'mincho' ? '"Worksheet Mincho", serif' : '"Worksheet Gothic", sans-serif');

// The row's two places go on the element; the style sheet picks the design's or, on a screen
// taller than wide, the upright one (the printed sheet always has the design's).
function place(element, row) {
  element.id = row.name;
  element.classList.add('placed');
  const set = (prefix, r) => {
    element.style.setProperty(`--${prefix}left`, px(r.x));
    element.style.setProperty(`--${prefix}top`, px(r.y));
    if (r.width > 0) element.style.setProperty(`--${prefix}width`, px(r.width));
    if (r.height > 0) element.style.setProperty(`--${prefix}height`, px(r.height));
  };
  set('', row);
  set('upright-', row.upright);
}

// The caption of an option button or a check box, in an element of its own: where its text
// ends is where a finger's tap on it ends.
function captionOf(row) {
  const caption = document.createElement('span');
  caption.className = 'caption';
  caption.textContent = row.caption;
  return caption;
}

export class Controls {
  // form: the element of the window; handlers: {command(row), option(row), check(row)}.
  constructor(form, layout, handlers) {
    this.layout = layout;
    form.style.setProperty('--client-width', px(layout.client.width));
    form.style.setProperty('--client-height', px(layout.client.height));
    form.style.setProperty('--upright-client-width', px(layout.uprightClient.width));
    form.style.setProperty('--upright-client-height', px(layout.uprightClient.height));
    form.style.background = rgb(layout.windowColour);
    form.style.font = fontOf(layout.font);
    const gamen = form.querySelector('#gamen');
    place(gamen, {name: 'gamen', ...layout.gamen});

    this.commands = layout.commands.map((row, i) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = row.flat ? 'command flat' : 'command';
      b.style.font = fontOf(layout.commandFont.font);
      b.textContent = row.caption;
      place(b, row);
      b.addEventListener('click', () => handlers.command(i));
      form.appendChild(b);
      return b;
    });
    this.options = layout.options.map((row, i) => {
      const label = document.createElement('label');
      label.className = 'option';
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = 'colours';  // all twelve form one group
      input.setAttribute('aria-label', `${row.group} ${row.caption}`);
      label.append(input, captionOf(row));
      place(label, row);
      input.id = `${row.name}_input`;
      input.addEventListener('click', () => handlers.option(i));
      form.appendChild(label);
      return {label, input};
    });
    this.checks = layout.checks.map((row, i) => {
      const label = document.createElement('label');
      label.className = 'check';
      const input = document.createElement('input');
      input.type = 'checkbox';
      input.setAttribute('aria-label', row.accessibleName);
      label.append(input, captionOf(row));
      place(label, row);
      input.id = `${row.name}_input`;
      input.addEventListener('click', () => handlers.check(i));
      form.appendChild(label);
      return {label, input};
    });
    this.labels = layout.labels.map((row) => {
      const l = document.createElement('div');
      l.className = row.sizesItself ? 'label sizes-itself' : 'label fixed';
      l.style.font = fontOf(row.font);
      place(l, row);
      form.appendChild(l);
      return l;
    });
    const title = this.labels[layout.labels.findIndex((row) => row.name === 'Label1')];
    title.style.background = rgb(layout.titleBackground);
    title.style.color = rgb(layout.titleText);

    // Tab walks the controls in the design's order, the surface first.
    layout.tabOrder.forEach((name, i) => {
      const element = document.getElementById(name);
      const focusable = element?.querySelector('input') ?? element;
      if (focusable) focusable.tabIndex = i + 1;
    });
    this.highlight = rgb(layout.highlight);
  }

  show(data) {
    if (document.title !== data.caption) document.title = data.caption;
    data.commands.forEach((d, i) => {
      const b = this.commands[i];
      if (b.textContent !== d.caption) b.textContent = d.caption;
      b.disabled = !d.enabled;
      b.hidden = !d.visible;
      // The weight goes on the element itself: the font set there at the start would
      // otherwise keep the caption regular whatever a style rule says.
      b.style.fontWeight = d.bold ? 'bold' : 'normal';
      // A tool button is on while its caption is bold: screen readers say "pressed".
      if (this.layout.commands[i].toggles) b.setAttribute('aria-pressed', String(d.bold));
      if (this.layout.commands[i].flat) {
        b.style.backgroundColor = d.highlight ? this.highlight : '';
      }
    });
    data.options.forEach((d, i) => {
      const {label, input} = this.options[i];
      input.disabled = !d.enabled;
      label.classList.toggle('disabled', !d.enabled);
      input.checked = d.selected;
    });
    data.checks.forEach((d, i) => {
      this.checks[i].input.checked = d.ticked;
    });
    data.labels.forEach((d, i) => {
      const l = this.labels[i];
      if (l.textContent !== d.text) l.textContent = d.text;
      l.hidden = !d.visible;
    });
  }
}
