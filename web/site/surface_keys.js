// The drawing surface's keys, as the desktop program has them: the arrows, Return (Enter and
// Space), Escape and P, A, C go to the core's keyboard (session/surface_keyboard.h); Tab and the
// page's shortcuts pass on. While the surface has the focus and a key was the last input, the
// keyboard's cursor (a small cross) and the ring of the chosen point are drawn over the surface,
// on a canvas of their own. The core's description of the surface goes into a polite live
// region, which screen readers speak when it changes.

// The core's numbers of the keys (bridge/page_bridge.cpp, wsSurfaceKey).
const KEY_OF = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Enter: 4, ' ': 4, Escape: 5};
const KEY_OF_CODE = {KeyP: 6, KeyA: 7, KeyC: 8};

// Blue, as a focus is drawn, and apart from the figure's black and P's red.
const MARKS_INK = 'rgb(0,0,255)';
const CROSS_ARM = 6;
const RING_RADIUS = 9;
const MARKS_WIDTH = 2;

export class SurfaceKeys {
  // core: {key(number, shift) after which the page shows the worksheet, focused() and
  // focusLost() as the surface takes and loses the focus, marks() → {cursor: [x, y] or [],
  // ring: [x, y] or []}, words() → the description}.
  constructor(gamen, liveRegion, surface, core) {
    this.gamen = gamen;
    this.liveRegion = liveRegion;
    this.surface = surface;
    this.core = core;
    this.keyLast = false;
    this.printing = false;
    this.canvas = document.createElement('canvas');
    this.canvas.id = 'keys';
    this.canvas.setAttribute('aria-hidden', 'true');
    this.canvas.hidden = true;
    gamen.appendChild(this.canvas);

    gamen.addEventListener('keydown', (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const key = KEY_OF[e.key] ?? KEY_OF_CODE[e.code];
      if (key === undefined) return;
      e.preventDefault();  // no scrolling, no click of anything else
      this.core.key(key, e.shiftKey);
    });
    // Any key anywhere counts: "①" pressed with Space hands the surface a shown cursor.
    document.addEventListener('keydown', () => this.setKeyLast(true), true);
    for (const type of ['pointerdown', 'pointermove']) {
      document.addEventListener(type, () => this.setKeyLast(false), true);
    }
    gamen.addEventListener('focus', () => this.core.focused());
    gamen.addEventListener('blur', () => this.core.focusLost());
    // The printed page shows the figure, not the keyboard's marks.
    window.addEventListener('beforeprint', () => {
      this.printing = true;
      this.drawMarks();
    });
    window.addEventListener('afterprint', () => {
      this.printing = false;
      this.drawMarks();
    });
  }

  setKeyLast(keyLast) {
    if (keyLast === this.keyLast) return;
    this.keyLast = keyLast;
    this.drawMarks();
  }

  // After every handler: the marks and the words as the core has them now.
  show() {
    this.marks = this.core.marks();
    const words = this.core.words();
    if (this.liveRegion.textContent !== words) this.liveRegion.textContent = words;
    this.drawMarks();
  }

  marksShown() {
    return this.keyLast && !this.printing && document.activeElement === this.gamen;
  }

  drawMarks() {
    const canvas = this.canvas;
    // On the screen only while it shows the marks: every canvas there costs the browser a copy
    // of its pixels at every frame.
    const shown = Boolean(this.marks) && this.marksShown();
    if (canvas.hidden !== !shown) canvas.hidden = !shown;
    if (!shown) return;
    const scene = this.surface.sceneSize;
    if (canvas.width !== scene.width || canvas.height !== scene.height) {
      canvas.width = scene.width;
      canvas.height = scene.height;
    }
    const ctx = canvas.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    const s = canvas.width / this.surface.width;
    ctx.setTransform(s, 0, 0, s, 0, 0);
    ctx.strokeStyle = MARKS_INK;
    ctx.lineWidth = MARKS_WIDTH;
    const {cursor, ring} = this.marks;
    if (cursor.length === 2) {
      const [x, y] = cursor;
      ctx.beginPath();
      ctx.moveTo(x - CROSS_ARM, y);
      ctx.lineTo(x + CROSS_ARM, y);
      ctx.moveTo(x, y - CROSS_ARM);
      ctx.lineTo(x, y + CROSS_ARM);
      ctx.stroke();
    }
    if (ring.length === 2) {
      ctx.beginPath();
      ctx.arc(ring[0], ring[1], RING_RADIUS, 0, 2 * Math.PI);
      ctx.stroke();
    }
  }
}
