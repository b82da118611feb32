// The worker that draws the surface (surface_painter.js) on the canvas that the page handed over
// (surface.js): the page's own thread then only hands it numbers, and its frames carry no canvas
// of the page's, whose copy to the screen cost more than all the rest of a pointer move.
//
// Its messages, in the order the page sends them, each with its number `seq`:
//   {op: 'open', canvas, keys, design, font}  the scene canvas, the keyboard marks' canvas, the
//                                       surface's design, the labels' font
//   {op: 'scale', scale}                device pixels per surface pixel
//   {op: 'wipe'}                        the ink canvases white
//   {op: 'ink', draw, segments, backgroundSegments}  what the core says to draw of its ink
//   {op: 'picture', picture}            the ink from a kept picture of it
//   {op: 'bitmaps', bitmaps}            the ink and its background from pictures of the
//                                       canvases of the painter it takes over from (or null)
//   {op: 'scene', numbers, captions, all}  the scene's numbers (and captions, when they changed)
//   {op: 'marks', marks}                the keyboard's marks, or null for none
//   {op: 'inkPicture', id}              answered with {picture: id, width, height, pixels}
//                                       (no pixels when it failed)
//   {op: 'flush'}                       answered with {painted: seq, fonts} when drawn (the last
//                                       message drawn, and whether the labels' font has come)
// A message with `ask` is answered as a flush is, at the next frame: the page hears from it
// while it draws, and takes the surface back when it does not (surface.js). "painted" means
// drawn: after a fault, or when the canvas handed over gives no context to draw with, the
// answer is {fault} or {cannotDraw: true} instead, and the page paints on its own thread.
// It says {ready: true} when it can draw at all.
import {SceneView} from './scene_view.js';
import {SurfacePainter} from './surface_painter.js';

const canDraw = typeof OffscreenCanvas === 'function' && typeof FontFace === 'function' &&
  Boolean(self.fonts) && Boolean(new OffscreenCanvas(1, 1).getContext('2d'));

let painter = null;
const scene = new SceneView();
let sceneKnown = false;
let all = false;
let seq = 0;
let fontsReady = false;
let frameAsked = false;
// The page waits for a frame (a 'flush'): answered at every frame drawn until the font too has
// come. Frames nobody waits for go unanswered, so that a move costs the page's thread no task.
let answerWanted = false;

const nextFrame = self.requestAnimationFrame?.bind(self) ?? ((f) => setTimeout(f, 0));

// A fault here is the page's: it goes there to be seen, and nothing drawn after it counts as
// painted (the page takes the surface back).
let faulted = false;
function guarded(f) {
  try {
    f();
  } catch (e) {
    faulted = true;
    self.postMessage({fault: String(e?.stack ?? e)});
  }
}

let whitenAsked = false;
function paintNow() {
  if (sceneKnown) guarded(() => painter.paint(scene, all));
  all = false;
  // Once the frame is out, the ink canvases get their white while the pupil looks.
  if (sceneKnown && painter.inkWhite && !whitenAsked) {
    whitenAsked = true;
    setTimeout(() => {
      whitenAsked = false;
      guarded(() => painter.whitenInk());
    });
  }
  // Nothing is drawn before the page has said at what resolution (its next message).
  if (!answerWanted || faulted || !painter?.pixelScale) return;
  // A scene canvas without a context shows nothing, however much is drawn.
  if (!painter.sceneContext) {
    self.postMessage({cannotDraw: true});
    answerWanted = false;
    return;
  }
  self.postMessage({painted: seq, fonts: fontsReady});
  answerWanted = !fontsReady;
}

// At the next frame: every message of a frame drawn at once.
function paintSoon() {
  if (frameAsked) return;
  frameAsked = true;
  nextFrame(() => {
    frameAsked = false;
    paintNow();
  });
}

const operations = {
  open({canvas, keys, design, font}) {
    painter = new SurfacePainter(canvas, keys, design, {
      makeCanvas: () => new OffscreenCanvas(1, 1),
      fonts: self.fonts,
    });
    // The labels wait for their font as the page's texts do; a font that does not come leaves
    // them in the engine's own.
    const face = new FontFace('Worksheet Mincho', `url(${font})`);
    self.fonts.add(face);
    face.load().catch(() => {}).then(() => {
      fontsReady = true;
      all = true;
      paintNow();
    });
  },
  scale({scale}) {
    painter.setPixelScale(scale);
    all = true;
  },
  wipe() {
    painter.wipe();
  },
  ink(message) {
    painter.drawInk(message);
  },
  picture({picture}) {
    painter.showPicture(picture);
  },
  bitmaps({bitmaps}) {
    if (bitmaps) painter.showInkBitmaps(bitmaps);
  },
  scene(message) {
    scene.numbers = message.numbers;
    if (message.captions) scene.captions = message.captions;
    sceneKnown = true;
    all ||= message.all;
  },
  marks({marks}) {
    painter.drawMarks(marks);
  },
  flush() {
    answerWanted = true;
  },
  inkPicture({id}) {
    let picture = null;
    try {
      picture = painter.inkPicture();
    } finally {
      // Answered even when it fails (null), so that nobody waits for it for ever.
      self.postMessage({picture: id, ...picture}, picture ? [picture.pixels.buffer] : []);
    }
  },
};

self.onmessage = ({data}) => {
  seq = data.seq;
  guarded(() => operations[data.op](data));
  if (data.ask) answerWanted = true;
  // A page that waits is answered at once: a page out of sight has no frames.
  if (data.op === 'flush') paintNow();
  else paintSoon();
};
// A message that could not be read leaves the surface behind what the page sent.
self.onmessageerror = () => {
  faulted = true;
  self.postMessage({fault: 'a message to the surface\'s worker could not be read'});
};

self.postMessage({ready: canDraw});
