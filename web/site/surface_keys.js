// The drawing surface's keys, as the desktop program has them: the arrows, Return (Enter and
// Space), Escape and P, A, C go to the core's keyboard (session/surface_keyboard.h); Tab and the
// page's shortcuts pass on. While the surface has the focus and a key was the last input, the
// keyboard's cursor (a small cross) and the ring of the chosen point are drawn over the surface,
// on a canvas of their own (by the surface's painter).
//
// Screen readers get one channel of speech: the core's words for each change go into a polite
// live region, spoken once each time the core has new words (the same words again included).
// The whole figure in words is the surface's description, which a screen reader reads when the
// focus arrives and when asked (Orca's where-am-I); it is brought up to date only while the
// surface does not have the focus, since a screen reader speaks every change of the focused
// element's description, which would tell each change twice.

// The core's numbers of the keys (bridge/page_bridge.cpp, wsSurfaceKey).
const KEY_OF = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Enter: 4, ' ': 4, Escape: 5};
const KEY_OF_CODE = {KeyP: 6, KeyA: 7, KeyC: 8};

export class SurfaceKeys {
  // core: {key(number, shift) after which the page shows the worksheet, focused() and
  // focusLost() as the surface takes and loses the focus, marks() → {cursor: [x, y] or [],
  // ring: [x, y] or []}, words() → the whole figure (null while the core cannot be asked),
  // announcementRevision() → a number that grows with each new announcement,
  // announcementWords() → its words}.
  // description: the element that describes the surface; news: the live region.
  constructor(gamen, description, news, surface, core) {
    this.gamen = gamen;
    this.description = description;
    this.news = news;
    this.surface = surface;
    this.core = core;
    this.keyLast = false;
    this.printing = false;
    this.drawn = null;
    this.toldRevision = null;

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
    gamen.addEventListener('blur', () => {
      this.core.focusLost();
      // After the browser has told the screen reader of the focus's new place.
      setTimeout(() => this.describe());
    });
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

  // After every handler: the marks and the words as the core has them now; with speak false,
  // the core's new words are taken as told.
  show({speak = true} = {}) {
    this.marks = this.core.marks();
    this.describe();
    const revision = this.core.announcementRevision();
    // The words the worksheet opened with are not news; the words are read only when there are
    // new ones.
    const words = speak && this.toldRevision !== null && revision !== this.toldRevision ?
      this.core.announcementWords() : '';
    // A new text node each time, so that the same words as before are spoken again.
    if (words !== '') this.news.replaceChildren(document.createTextNode(words));
    this.toldRevision = revision;
    this.drawMarks();
  }

  describe() {
    if (document.activeElement === this.gamen && document.hasFocus()) return;
    const words = this.core.words();
    if (words === null || this.description.textContent === words) return;
    this.description.textContent = words;
    // Firefox tells a screen reader of a changed description only when it reads the description
    // and finds it unlike what it read the time before: the reading at the focus's arrival, which
    // speaks the description, then raises a change of it, spoken again. The role set anew gives
    // the surface a new accessible object, with nothing read of it before.
    this.gamen.removeAttribute('role');
    this.gamen.setAttribute('role', 'application');
  }

  marksShown() {
    return this.keyLast && !this.printing && document.activeElement === this.gamen;
  }

  drawMarks() {
    const canvas = this.surface.keysCanvas;
    // On the screen only while it shows the marks: every canvas there costs the browser a copy
    // of its pixels at every frame. Out of sight it holds none, so that it shows nothing old
    // when it comes back.
    const shown = Boolean(this.marks) && this.marksShown();
    const marks = shown ? this.marks : null;
    if (JSON.stringify(marks) !== this.drawn) {
      this.drawn = JSON.stringify(marks);
      this.surface.showMarks(marks);
    }
    if (canvas.hidden !== !shown) canvas.hidden = !shown;
  }
}
