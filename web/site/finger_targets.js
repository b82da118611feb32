// Targets for a finger or a pen. The controls keep the design's size, far smaller than a
// fingertip on a tablet; a tap (touch or pen, whatever the device) beside a control still
// reaches it, and nothing changes in how anything looks:
// - an option button or a check box takes a tap on its caption or within 10 CSS pixels of its
//   indicator;
// - a push button takes a tap within the 44 × 44 CSS pixels around its centre, where no other
//   control and not the surface is nearer;
// - where two targets overlap, the nearer one wins: the option button or check box whose
//   indicator's centre is nearer, or the push button whose face is nearer;
// - a tap on the surface is always the surface's.
// A mouse works as before.

const kIndicatorReach = 10;  // CSS pixels
const kLeastButton = 44;  // CSS pixels, across and down

const centre = (r) => [(r.left + r.right) / 2, (r.top + r.bottom) / 2];
const inside = ([x, y], r) => x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
function distanceTo([x, y], r) {
  const dx = Math.max(r.left - x, 0, x - r.right);
  const dy = Math.max(r.top - y, 0, y - r.bottom);
  return Math.hypot(dx, dy);
}
const distanceBetween = ([x, y], [u, v]) => Math.hypot(x - u, y - v);
const shown = (element) => element.getClientRects().length > 0;

// The controls as they stand now (the window may be scaled or held upright).
function controlsOf(form) {
  const buttons = [];
  const indicators = [];
  const others = [];  // what a push button's reach gives way to
  // The surface stands in an element without a box of its own (index.html).
  for (const element of form.querySelectorAll(':scope > .placed, :scope > * > #gamen')) {
    if (!shown(element)) continue;
    const input = element.querySelector('input');
    if (element.matches('button')) {
      buttons.push({element, face: element.getBoundingClientRect()});
    } else if (input) {
      const indicator = input.getBoundingClientRect();
      const caption = element.querySelector('.caption').getBoundingClientRect();
      indicators.push({element: input, label: element, indicator, caption});
      others.push(indicator, caption);
    } else {
      others.push(element.getBoundingClientRect());  // the surface, the labels
    }
  }
  return {buttons, indicators, others};
}

// The control that a tap at the point takes, or null.
function targetAt(form, point) {
  const {buttons, indicators, others} = controlsOf(form);
  let best = null;
  const offer = (control, distance) => {
    if (best === null || distance < best.distance) best = {control, distance};
  };
  for (const c of indicators) {
    if (inside(point, c.caption) || distanceTo(point, c.indicator) <= kIndicatorReach) {
      offer(c, distanceBetween(point, centre(c.indicator)));
    }
  }
  for (const c of buttons) {
    const [x, y] = centre(c.face);
    const w = Math.max(c.face.width, kLeastButton) / 2;
    const h = Math.max(c.face.height, kLeastButton) / 2;
    if (!inside(point, {left: x - w, right: x + w, top: y - h, bottom: y + h})) continue;
    const distance = distanceTo(point, c.face);
    const nearer = (r) => r !== c.face && distanceTo(point, r) < distance;
    if (others.some(nearer) || buttons.some((o) => nearer(o.face))) continue;
    offer(c, distance);
  }
  return best?.control ?? null;
}

export function takeTapsBesideControls(form, gamen) {
  let pending = null;  // {pointerId, element}: the control a tap now under way is for
  let swallowUntil = 0;  // the browser's own click of a tap given to another control

  document.addEventListener('pointerdown', (e) => {
    pending = null;
    swallowUntil = 0;
    if ((e.pointerType !== 'touch' && e.pointerType !== 'pen') || !e.isPrimary) return;
    if (!form.contains(e.target)) return;  // a box, the closing screen
    // The point of the tap decides, not the element the browser gives it to: browsers move a
    // finger's tap onto what they take for the nearest target, the surface among them.
    const point = [e.clientX, e.clientY];
    if (inside(point, gamen.getBoundingClientRect())) return;
    const target = targetAt(form, point);
    // What the browser would reach anyway needs no help.
    const reached = target?.label ?? target?.element;
    if (!target || reached.contains(e.target)) return;
    e.stopImmediatePropagation();  // nor does the surface take it
    pending = {pointerId: e.pointerId, element: target.element};
  }, true);

  document.addEventListener('pointerup', (e) => {
    if (pending === null || e.pointerId !== pending.pointerId) return;
    const {element} = pending;
    pending = null;
    swallowUntil = performance.now() + 1000;
    element.click();  // a greyed control takes no click
  }, true);

  document.addEventListener('pointercancel', (e) => {
    if (pending !== null && e.pointerId === pending.pointerId) pending = null;
  }, true);

  document.addEventListener('click', (e) => {
    if (!e.isTrusted || performance.now() > swallowUntil) return;
    swallowUntil = 0;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);
}
