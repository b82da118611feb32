// The drawing surface gamen on the page: brings the core's ink and scene to the painter of its
// pictures (surface_painter.js) and shows the name label, text of the page above them.
//
// The painter works in a worker of its own (surface_worker.js) wherever the engine lets a worker
// draw on a canvas of the page: a pointer move then costs the page's thread only the core's work
// and a copy of the scene's numbers, and its frames carry no canvas (the copy of a changed
// canvas to the screen cost the thread about a millisecond a frame, more than all the rest of a
// move). The first frames are the page's own, though: a worker's first drawing comes late (60 to
// 200 ms more to the first frame in WebKit), so the same painter starts on the page's thread and
// hands over to the worker once it is ready and has drawn the surface on canvases of its own,
// beneath the page's, which then go. Where no worker can draw (an older engine, a page opened
// from a folder, where no worker may start) the painter stays on the page's thread.
//
// A worker that faults (an error, a message it cannot read, an exception in its drawing), that
// stays silent when an answer is due, or whose canvas gives it no context to draw with, gives
// the surface back to a painter on the page's thread, on canvases of the page's own in the
// place of the worker's (a canvas handed to a worker never comes back), which draws what the
// core holds. While the worker is still taking over, the page's painter simply stays.
import {SurfacePainter, canvasSize, inkScaleOf, INK_NOTHING} from './surface_painter.js';
import {SceneView} from './scene_view.js';

// What the canvases hold when the page asks (bridge/page_bridge.cpp, wsInk).
const INK_CANVASES_AS_DRAWN = 0;
const INK_CANVASES_WHITE = 1;
const INK_CANVASES_FROM_PICTURE = 2;

const kWorkerScript = 'surface_worker.js';
const kLabelFont = 'fonts/mincho.woff2';
// The labels' face as the page's font set knows it (style.css).
const kLabelFace = 'bold 29px "Worksheet Mincho"';
// A worker that has not said within this long that it can draw is not waited for, nor one
// taking over that has not drawn within it (a worker's first drawing comes late).
const kWorkerAnswerMs = 3000;
// How long after a message the worker that paints the surface must have answered, beyond the
// frame it draws it at: a moment, and time for the segments of ink it was given (100,000 take
// it 260 to 400 ms here; ten times that is allowed).
const kAnswerMs = 200;
const kSegmentMs = 0.04;
// A check that comes this much later than asked found the page's thread held: the answer may
// be waiting behind it, so the worker gets its time again.
const kLateMs = 50;

// Calls `f` once the page's next frame is on the screen, or at once where the page is out of
// sight and has no frames (a tab behind another).
function afterFrame(f) {
  if (document.hidden) setTimeout(f);
  else requestAnimationFrame(() => setTimeout(f));
}

// Starts the painter's worker; resolves to it once it says it can draw, or to null.
export function startSurfaceWorker() {
  if (location.protocol === 'file:' || typeof Worker !== 'function' ||
      !('transferControlToOffscreen' in HTMLCanvasElement.prototype)) {
    return Promise.resolve(null);
  }
  return new Promise((resolve) => {
    let worker;
    let given = false;
    // Once only: a later error of the worker is not an answer to this.
    const give = (answer) => {
      if (given) return;
      given = true;
      clearTimeout(timer);
      if (!answer) worker?.terminate();
      resolve(answer ? worker : null);
    };
    const timer = setTimeout(() => give(false), kWorkerAnswerMs);
    try {
      worker = new Worker(kWorkerScript);
    } catch {
      give(false);
      return;
    }
    worker.onerror = () => give(false);
    worker.onmessage = ({data}) => give(data?.ready === true);
  });
}

// A scene canvas and the keyboard marks' canvas above it, not yet on the page.
function newCanvases() {
  const scene = document.createElement('canvas');
  const keys = document.createElement('canvas');
  keys.setAttribute('aria-hidden', 'true');
  keys.hidden = true;
  return [scene, keys];
}

// The painter on the page's own thread. Its labels wait for their face, which no text of the
// page asks for: the page's font set says "loaded" before it has come (a canvas asking for it
// is not waited for), and a label drawn then stays in another face until something draws it
// again. So the face is asked for at once, and once it has come (or cannot) the labels are
// drawn again in it.
class PainterHere {
  constructor(canvas, keys, design) {
    const labelFace = {status: 'loading'};
    this.painter = new SurfacePainter(canvas, keys, design, {
      makeCanvas: () => document.createElement('canvas'),
      fonts: labelFace,
    });
    this.labelFaceCame = document.fonts.load(kLabelFace).catch(() => {}).then(() => {
      labelFace.status = 'loaded';
      this.paintAgain();
    });
  }
  // What the surface shows, drawn anew (a new face draws every object): from the numbers it was
  // drawn from, as the core's table read in place may have moved on since, or moved away with
  // the module's memory.
  paintAgain() {
    const {shown, drawnNumbers} = this.painter;
    if (!shown || !drawnNumbers) return;
    const again = new SceneView();
    again.numbers = drawnNumbers.slice();
    again.captions = shown.captions;
    this.painter.paint(again, true);
  }
  get marks() {
    return this.painter.marks;
  }
  inkBitmaps() {
    return this.painter.inkBitmaps();
  }
  setPixelScale(scale) {
    this.painter.setPixelScale(scale);
  }
  wipe() {
    this.painter.wipe();
  }
  drawInk(ink) {
    this.painter.drawInk(ink);
  }
  showPicture(picture) {
    this.painter.showPicture(picture);
  }
  drawMarks(marks) {
    this.painter.drawMarks(marks);
  }
  async inkPicture() {
    return this.painter.inkPicture();
  }
  // The scene read in place: drawn when it or the ink changed. Once the frame is out, the ink
  // canvases get their white while the pupil looks.
  paint(sceneView, all, changed) {
    if (all || changed || this.painter.inkDirty) this.painter.paint(sceneView, all);
    if (this.painter.inkWhite && !this.whitenAsked) {
      this.whitenAsked = true;
      setTimeout(() => {
        this.whitenAsked = false;
        this.painter.whitenInk();
      });
    }
  }
  painted({fonts = true} = {}) {
    return (fonts ? this.labelFaceCame : Promise.resolve()).then(
      () => new Promise((resolve) => afterFrame(() => resolve(true))));
  }
}

// The painter in its worker: each call a message, the numbers copied out of the module's memory.
// Every message sent when no answer is awaited asks for one (`ask`), due within kAnswerMs and
// the time of the ink sent since; an answer that does not come loses the worker (onLost), as a
// fault of it or "cannot draw" does.
class PainterInWorker {
  // Sent messages wait in `held` until release(): the painter being taken over from hands over
  // its ink first.
  constructor(worker, canvas, keys, design, onLost) {
    this.worker = worker;
    this.canvases = [canvas, keys];
    this.onLost = onLost;
    this.lost = false;
    this.held = null;
    this.seq = 0;
    this.painted_ = 0;
    this.fonts = false;
    this.waiting = [];
    this.pictures = new Map();
    // The answer awaited: to the message numbered `asked` (0 for none), due at `due`.
    this.asked = 0;
    this.due = 0;
    this.timer = 0;
    // Until it has drawn for the first time, the worker has longer.
    this.answerMs = kWorkerAnswerMs;
    worker.onmessage = ({data}) => this.answer(data);
    // Reported once, as the page's own.
    worker.onerror = (e) => {
      e.preventDefault();
      this.fault(e.message ?? 'an error');
    };
    worker.onmessageerror = () => this.fault('a message from it could not be read');
    // A page out of sight has no frames, and so the worker no reason to answer.
    this.onVisibility = () => {
      clearTimeout(this.timer);
      this.timer = 0;
      if (!document.hidden && this.asked) {
        this.due = performance.now() + this.answerMs;
        this.watch();
      }
    };
    document.addEventListener('visibilitychange', this.onVisibility);
    const [scene, marks] = [canvas, keys].map((c) => c.transferControlToOffscreen());
    this.send({op: 'open', canvas: scene, keys: marks, design, font: kLabelFont}, [scene, marks]);
  }
  send(message, transfer = [], segments = 0) {
    const numbered = {...message, seq: ++this.seq};
    if (this.held) this.held.push([numbered, transfer, segments]);
    else this.post(numbered, transfer, segments);
  }
  post(message, transfer, segments) {
    if (this.lost) return;
    // Due from the message that asked: the pupil's moves that follow it put off nothing.
    const ask = this.asked === 0;
    if (ask) {
      this.asked = message.seq;
      this.due = performance.now() + this.answerMs;
    }
    this.due += segments * kSegmentMs;
    this.worker.postMessage(ask ? {...message, ask} : message, transfer);
    this.watch();
  }
  watch() {
    if (this.timer || !this.asked || document.hidden) return;
    const at = this.due;
    this.timer = setTimeout(() => {
      this.timer = 0;
      if (!this.asked) return;
      const now = performance.now();
      if (now - at > kLateMs) this.due = Math.max(this.due, now + this.answerMs);
      if (now < this.due) this.watch();
      else this.loseWorker();
    }, Math.max(0, at - performance.now()));
  }
  hold() {
    this.held = [];
  }
  // Sends `first` (before everything held), then what was held.
  release(first, transfer = []) {
    this.post({...first, seq: 0}, transfer, 0);
    for (const [message, t, segments] of this.held) this.post(message, t, segments);
    this.held = null;
  }
  // A fault of the worker is the page's, to be seen there; the surface goes back to the page.
  fault(text) {
    if (this.lost) return;
    setTimeout(() => {
      throw new Error(`the surface's worker: ${text}`);
    });
    this.loseWorker();
  }
  loseWorker() {
    if (this.lost) return;
    this.lost = true;
    clearTimeout(this.timer);
    document.removeEventListener('visibilitychange', this.onVisibility);
    this.worker.terminate();
    for (const done of this.pictures.values()) done(null);
    this.pictures.clear();
    this.onLost(this);
    // Whoever waits for a frame of it waits for the painter that took its place.
    for (const w of this.waiting) w();
    this.waiting = [];
  }
  answer(data) {
    if (this.lost) return;
    if (data.fault !== undefined) {
      this.fault(data.fault);
      return;
    }
    if (data.cannotDraw) {
      this.loseWorker();
      return;
    }
    if (data.picture !== undefined) {
      const done = this.pictures.get(data.picture);
      this.pictures.delete(data.picture);
      done?.(data.pixels ? {width: data.width, height: data.height, pixels: data.pixels} : null);
      return;
    }
    if (data.painted === undefined) return;
    this.painted_ = data.painted;
    this.fonts = data.fonts;
    if (this.asked && data.painted >= this.asked) {
      this.asked = 0;
      this.due = 0;
      this.answerMs = kAnswerMs;
      clearTimeout(this.timer);
      this.timer = 0;
    }
    this.waiting = this.waiting.filter((w) => !w());
  }
  setPixelScale(scale) {
    this.send({op: 'scale', scale});
  }
  wipe() {
    this.send({op: 'wipe'});
  }
  drawInk(ink) {
    if (ink.draw === INK_NOTHING) return;
    const copy = ink.segments.slice();
    this.send({...ink, op: 'ink', segments: copy}, [copy.buffer], copy.length / 6);
  }
  // The picture is the worker's from now on.
  showPicture(picture) {
    this.send({op: 'picture', picture}, [picture.pixels.buffer]);
  }
  drawMarks(marks) {
    this.send({op: 'marks', marks});
  }
  inkPicture() {
    const id = this.seq + 1;
    const answer = new Promise((resolve) => this.pictures.set(id, resolve));
    this.send({op: 'inkPicture', id});
    return answer;
  }
  paint(sceneView, all, changed) {
    if (!all && !changed) return;
    const message = {op: 'scene', numbers: sceneView.numbers.slice(), all};
    if (all || sceneView.captions !== this.captionsSent) {
      this.captionsSent = sceneView.captions;
      message.captions = sceneView.captions;
    }
    this.send(message, [message.numbers.buffer]);
  }
  // Resolves to true when the worker has drawn everything sent so far (with the labels' font,
  // unless `fonts` is false), and a frame of the page has gone by since; to false when the
  // worker is lost first.
  painted({fonts = true} = {}) {
    if (this.lost) return Promise.resolve(false);
    this.send({op: 'flush'});
    const until = this.seq;
    return new Promise((resolve) => {
      const check = () => {
        if (this.lost) {
          resolve(false);
          return true;
        }
        if (this.painted_ < until || (fonts && !this.fonts)) return false;
        afterFrame(() => resolve(true));
        return true;
      };
      if (!check()) this.waiting.push(check);
    });
  }
}

export class Surface {
  // `repaint()` asks the page to show the core's ink and scene at its next frame (when nothing
  // waits for a box): a painter on the page's thread that takes the surface back has white ink.
  constructor(element, design, {repaint = () => {}} = {}) {
    this.element = element;
    this.design = design;
    this.repaint = repaint;
    this.width = design.width;
    this.height = design.height;
    this.painter = new PainterHere(element.querySelector('#scene'), element.querySelector('#keys'), design);
    // The worker's painter while it takes over.
    this.next = null;
    this.inWorker = false;
    this.nameLabel = element.querySelector('#Label7');
    this.inkSource = null;
    this.pixelScale = 0;
    this.inkScale = 0;
    this.shown = null;
    this.marks = null;
    // The ink canvases are white again, for the core's ink to be drawn on them anew.
    this.inkAnew = false;
    this.nameAt = '';
  }

  // Every painter that has to follow the worksheet: the one shown, and the one taking over.
  painters() {
    return this.next ? [this.painter, this.next] : [this.painter];
  }

  // Hands the painting over to the painter's worker (startSurfaceWorker): on canvases of its
  // own beneath the page's, from pictures of the ink as it is now, and from there on with
  // everything the page's painter gets. Resolves when the worker's canvases alone are shown.
  async handOver(worker) {
    const old = {scene: this.element.querySelector('#scene'), keys: this.element.querySelector('#keys')};
    const [scene, keys] = newCanvases();
    old.scene.before(scene);
    old.keys.after(keys);
    const next = new PainterInWorker(worker, scene, keys, this.design, (lost) => this.lose(lost));
    if (this.pixelScale) next.setPixelScale(this.pixelScale);
    // The pictures are of the ink as it is in this task; whatever comes after them waits.
    const bitmaps = this.painter.inkBitmaps();
    next.hold();
    next.drawMarks(this.marks);
    if (this.shown) next.paint(this.shown, true, true);
    this.next = next;
    const b = await bitmaps;
    if (next.lost) {
      b?.ink.close();
      b?.background.close();
      return;
    }
    next.release({op: 'bitmaps', bitmaps: b}, b ? [b.ink, b.background] : []);
    if (!(await next.painted())) return;
    keys.hidden = old.keys.hidden;
    old.scene.remove();
    old.keys.remove();
    scene.id = 'scene';
    keys.id = 'keys';
    this.painter = next;
    this.next = null;
    this.inWorker = true;
  }

  // The worker's painter is lost. While it takes over, its canvases go and the page's painter
  // goes on; once it has, a painter on the page's thread takes the surface back on canvases of
  // its own in the place of the worker's: the objects drawn at once, the core's ink as soon as
  // the page may ask the core for it.
  lose(lost) {
    if (this.next === lost) {
      for (const c of lost.canvases) c.remove();
      this.next = null;
      return;
    }
    if (this.painter !== lost) return;
    const [scene, keys] = newCanvases();
    const [oldScene, oldKeys] = lost.canvases;
    keys.hidden = oldKeys.hidden;
    oldScene.replaceWith(scene);
    oldKeys.replaceWith(keys);
    scene.id = 'scene';
    keys.id = 'keys';
    this.painter = new PainterHere(scene, keys, this.design);
    this.inWorker = false;
    if (this.pixelScale) this.painter.setPixelScale(this.pixelScale);
    this.painter.drawMarks(this.marks);
    this.inkAnew = true;
    if (this.shown) this.painter.paint(this.shown, true, true);
    this.repaint();
  }

  // The canvas of the keyboard's marks now on the page.
  get keysCanvas() {
    return this.element.querySelector('#keys');
  }

  // The scene canvas's size in device pixels.
  get sceneSize() {
    const [width, height] = canvasSize(this, this.pixelScale || 1);
    return {width, height};
  }

  // Device pixels per surface pixel. The objects and the ink are drawn again at the new
  // resolution.
  setPixelScale(scale) {
    if (scale === this.pixelScale) return;
    const inkScale = inkScaleOf(scale);
    for (const p of this.painters()) p.setPixelScale(scale);
    this.pixelScale = scale;
    if (inkScale !== this.inkScale) {
      this.inkScale = inkScale;
      this.showInk(true);
    }
    if (this.shown) for (const p of this.painters()) p.paint(this.shown, true, true);
  }

  // Where the core's ink comes from: inkSource(canvases) gives {draw, segments,
  // backgroundSegments, step, begins, before, box} as bridge/ink_output.h says, for what the
  // canvases hold.
  setInkSource(inkSource) {
    this.inkSource = inkSource;
  }

  // Both ink canvases plain white, as the core's ink is when the worksheet opens.
  wipe() {
    for (const p of this.painters()) p.wipe();
  }

  // Brings the canvases up to the core's ink; `anew` when they are white again.
  showInk(anew = false) {
    if (!this.inkSource) return;
    const white = anew || this.inkAnew;
    this.inkAnew = false;
    const ink = this.inkSource(white ? INK_CANVASES_WHITE : INK_CANVASES_AS_DRAWN);
    for (const p of this.painters()) p.drawInk(ink);
  }

  // The ink as it is now, from a picture of it made at this resolution (inkPicture). The
  // painter on the page's thread first: the worker's takes the picture's pixels away.
  showPicture(picture) {
    for (const p of this.painters()) p.showPicture(picture);
    this.inkSource(INK_CANVASES_FROM_PICTURE);
  }

  // Resolves to a picture of the ink canvas, every pixel as it is ({width, height, pixels}), or
  // to null when none could be made.
  inkPicture() {
    return this.painter.inkPicture();
  }

  // The objects of the scene (a SceneView) as the core has them now: `changed` whether its
  // numbers or captions changed since it was last shown, `all` to draw everything anew.
  show(scene, {changed = true, all = false} = {}) {
    this.shown = scene;
    for (const p of this.painters()) p.paint(scene, all, changed);
    const name = scene.Label7;
    this.showName(name.caption, name.visible && name.caption !== '');
    // Written only when it moves: any write of a style makes the browser work out the page's
    // styles again at the next frame.
    const nameAt = `${name.left},${name.top}`;
    if (nameAt !== this.nameAt) {
      this.nameAt = nameAt;
      this.nameLabel.style.left = `${name.left}px`;
      this.nameLabel.style.top = `${name.top}px`;
    }
  }

  // The keyboard's marks ({cursor, ring}) on their canvas, or none (null).
  showMarks(marks) {
    this.marks = marks;
    for (const p of this.painters()) p.drawMarks(marks);
  }

  // Resolves when what was handed to the painter shown so far is on the screen (with the
  // labels' font, unless `fonts` is false), by the painter that took over where one was lost.
  async painted(options) {
    while (!(await this.painter.painted(options)));
  }

  showName(caption, shown) {
    const label = this.nameLabel;
    if (label.textContent !== caption) label.textContent = caption;
    // Written only when it changes: hiding sets the attribute, which the browser takes as a
    // change of the page's styles even when it was set already.
    if (label.hidden !== !shown) label.hidden = !shown;
  }
}
