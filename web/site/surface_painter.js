// The pictures of the drawing surface gamen, drawn where the page has them drawn: in a worker of
// their own (surface_worker.js) or, where an engine cannot, on the page's own thread
// (surface.js). It knows no page: only canvases, the layout's design of the surface, and the
// fonts of wherever it runs.
//
// The core's ink over its background picture on one canvas, the circle on a second one (drawn
// again only when it changes), the ink with the circle over it on a third, the base (drawn again
// only where either changes: stroking the circle, or blending its canvas, at every move of the
// figure cost more than the rest of the frame), and the one canvas on the screen, the scene
// canvas, which shows the base with the other objects of the scene over it, all at the device's
// resolution. The ink canvas and a background canvas beside it are caches of the core's ink
// (bridge/ink_output.h): the painter draws into them only what the core says. The circle is
// blended onto the base rather than stroked there within the part that changed, which would give
// its edge other pixels than a stroke of all of it. Only the scene canvas is on the screen: every
// canvas there costs the browser a copy of all its pixels at every frame.
//
// For undo, a canvas beside the ink holds the ink as it was before the stroke being drawn;
// once the stroke is done, the part of it that the stroke covered is kept under the stroke's
// step (bridge/ink_output.h), with that part as the stroke left it, so that its undo and its
// redo put those pixels back and cost no more than the stroke, whatever the ink around it.

// What the core says to draw of its ink (bridge/ink_output.h).
export const INK_NOTHING = 0;
const INK_ADD = 1;
const INK_SINCE_CLEAR = 2;
const INK_EVERYTHING = 3;
const INK_UNDO_STROKE = 4;
// How added segments stand to their step.
const STEP_CONTINUES = 0;
const STEP_BEGINS = 1;
const STEP_AGAIN = 2;
// The pixels kept of strokes for their undo and redo, at most (the oldest go first): as much as
// the core's history keeps of ink at most.
const kMostKeptBytes = 64 * 1024 * 1024;

const rgb = (c) => `rgb(${c[0]},${c[1]},${c[2]})`;
// The keyboard's marks: blue, as a focus is drawn, and apart from the figure's black and P's red.
const MARKS_INK = 'rgb(0,0,255)';
const CROSS_ARM = 6;
const RING_RADIUS = 9;
const MARKS_WIDTH = 2;
// Beyond four device pixels per surface pixel the ink would cost more memory than it shows.
const kMaxInkScale = 4;

// The resolutions of the canvases for a number of device pixels per surface pixel.
const unite = (a, b) => ({left: Math.min(a.left, b.left), top: Math.min(a.top, b.top),
  right: Math.max(a.right, b.right), bottom: Math.max(a.bottom, b.bottom)});

// Has the canvas draw now what it was given to draw. A canvas draws from another one lazily,
// holding a picture of it until then; drawing on a canvas of which such a picture is held makes
// the browser copy all its pixels first (4 ms for the ink at a pixel ratio of 2 in Chromium,
// in the undo right after a stroke). Reading one pixel draws what is pending and lets the
// picture go.
function settle(canvas) {
  canvas.getContext('2d').getImageData(0, 0, 1, 1);
}

export function inkScaleOf(scale) {
  return Math.min(kMaxInkScale, Math.max(scale, 1));
}
export function canvasSize(design, scale) {
  return [Math.max(1, Math.round(design.width * scale)), Math.max(1, Math.round(design.height * scale))];
}

export class SurfacePainter {
  // `scene` the canvas on the screen (an element or the OffscreenCanvas that stands for it),
  // `keys` the one above it for the keyboard's marks, `makeCanvas()` a canvas off the screen,
  // `fonts` the font set the labels' font comes from.
  constructor(scene, keys, design, {makeCanvas, fonts}) {
    this.design = design;  // the surface part of the layout: sizes, widths, colours
    this.width = design.width;
    this.height = design.height;
    this.scene = scene;
    this.keys = keys;
    this.marks = null;
    // Whether the marks' canvas holds anything: it is not drawn on before there are marks (a
    // canvas's first drawing cost the worker 20–40 ms here, which the first frame need not
    // wait for).
    this.marksDrawn = false;
    this.fonts = fonts;
    this.makeCanvas = makeCanvas;
    [this.ink, this.background, this.circle, this.base, this.beneath] = [0, 1, 2, 3, 4].map(() => makeCanvas());
    // Opaque, as the ink is on its white.
    // The scene canvas copies an opaque canvas without blending it.
    for (const canvas of [this.ink, this.background, this.base, this.beneath]) canvas.getContext('2d', {alpha: false});
    // The pixels kept beneath strokes, by their step's number: {canvas, x, y} (device pixels);
    // the stroke being drawn: {step, kept (whether its pixels may be kept), box}.
    this.kept = new Map();
    this.keptBytes = 0;
    this.drawing = null;
    this.shownCircle = '';
    this.pixelScale = 0;
    this.inkScale = 0;
    this.shown = null;
    this.labelSizes = new Map();
    // The part of the ink canvas drawn since the scene canvas last showed it (surface pixels).
    this.inkDirty = null;
    // Both ink canvases stand for plain white without holding it yet, for the same reason;
    // they get it when the first frame is out, or before ink is drawn on them.
    this.inkWhite = true;
  }

  get fontsStatus() {
    return this.fonts?.status ?? 'loaded';
  }

  // The labels' font once it has come; the engine's own before. Named by another text then: a
  // canvas in a worker keeps what a font's name meant when it was first drawn with, even after
  // the font comes (Chromium).
  get labelFont() {
    return this.fontsStatus === 'loaded' ? 'bold 29px "Worksheet Mincho", serif' : 'bold 29px serif';
  }

  // The ink canvas changed within `box` (all of it when null).
  inkChanged(box = null) {
    const all = {left: 0, top: 0, right: this.width, bottom: this.height};
    const b = box ?? all;
    const d = this.inkDirty;
    this.inkDirty = d
      ? {left: Math.min(d.left, b.left), top: Math.min(d.top, b.top),
         right: Math.max(d.right, b.right), bottom: Math.max(d.bottom, b.bottom)}
      : {...b};
  }

  // Device pixels per surface pixel. At a new resolution of the ink its canvases are white, for
  // the core's ink to be drawn on them anew; paint(…, true) then shows the objects anew.
  setPixelScale(scale) {
    if (scale === this.pixelScale) return;
    const inkScale = inkScaleOf(scale);
    if (inkScale !== this.inkScale) {
      const [w, h] = canvasSize(this, inkScale);
      for (const canvas of [this.ink, this.background, this.beneath]) {
        canvas.width = w;
        canvas.height = h;
      }
      this.inkScale = inkScale;
      this.wipe();
    }
    const [w, h] = canvasSize(this, scale);
    for (const canvas of [this.scene, this.keys, this.circle, this.base]) {
      canvas.width = w;
      canvas.height = h;
    }
    this.shownCircle = '';
    this.pixelScale = scale;
    this.marksDrawn = false;  // a canvas of a new size holds nothing
    this.drawMarks(this.marks);
    // Opaque: every pixel of it is drawn over the white of the ink canvas, and the browser puts
    // an opaque canvas on the screen without blending it. (Not desynchronized: Chromium then
    // hands its pixels on outside the frame, and a frame could show the surface a step behind.)
    // Asked for once: Firefox refuses a second request for the context of a canvas that the
    // page handed to a worker.
    this.sceneContext ??= this.scene.getContext('2d', {alpha: false});
  }

  // Both ink canvases plain white, as the core's ink is when the worksheet opens.
  wipe() {
    this.inkWhite = true;
    this.forgetKept();
    this.inkChanged();
  }

  // No pixels kept beneath strokes: those of another ink, or of another resolution.
  forgetKept() {
    this.kept.clear();
    this.keptBytes = 0;
    this.drawing = null;
  }

  // The white of the ink canvases in their pixels, before anything is drawn on them (or when
  // there is time for it).
  whitenInk() {
    if (!this.inkWhite) return;
    this.inkWhite = false;
    for (const canvas of [this.ink, this.background, this.beneath]) {
      const ctx = canvas.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
  }

  // Draws what the core says of its ink: {draw, segments, backgroundSegments, step, begins,
  // before, box} (bridge/ink_output.h).
  drawInk({draw, segments, backgroundSegments, step, begins, before, box}) {
    // No segments on white ink leave it white, whatever is to be drawn.
    if (draw === INK_NOTHING || (this.inkWhite && segments.length === 0)) return;
    this.whitenInk();
    const count = segments.length / 6;
    if (draw === INK_ADD) {
      const k = this.kept.get(step);
      if (begins === STEP_AGAIN && k && this.drawing?.step !== step) {
        // A stroke redone: the pixels it left, as it left them.
        this.strokeDone();
        const r = {x: k.x, y: k.y, width: k.after.width, height: k.after.height};
        this.copyPart(k.after, this.ink, r, true);
        this.copyPart(k.after, this.beneath, r, true);
        this.inkChanged(this.surfaceBox(r));
        return;
      }
      if (this.drawing?.step !== step) {
        this.strokeDone();
        if (begins === STEP_BEGINS) {
          // What could have been redone after the step before it is gone.
          for (const [n, k] of this.kept) if (n > before) this.letGo(n, k);
        }
        // Pixels beneath a step are kept only from its beginning: a painter that took over in
        // the middle of a stroke has no picture of what was beneath it.
        this.drawing = {step, kept: begins !== STEP_CONTINUES, box: null};
      }
      const drawn = this.drawSegments(this.ink, segments, 0, count);
      const d = this.drawing;
      if (drawn) d.box = d.box ? unite(d.box, drawn) : drawn;
      return;
    }
    this.strokeDone();
    if (draw === INK_UNDO_STROKE) {
      this.undoStroke(step, box, segments);
      return;
    }
    if (draw === INK_EVERYTHING) {
      const ctx = this.background.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, this.background.width, this.background.height);
      this.drawSegments(this.background, segments, 0, backgroundSegments);
    }
    this.copyRaster(this.background, this.ink);
    this.inkChanged();
    this.drawSegments(this.ink, segments, draw === INK_EVERYTHING ? backgroundSegments : 0, count);
    this.copyRaster(this.ink, this.beneath);
  }

  // The device pixels of the ink canvases that a box of surface pixels covers, or null.
  deviceBox(box) {
    const k = this.inkScale;
    const x = Math.max(0, Math.floor(box.left * k) - 1);
    const y = Math.max(0, Math.floor(box.top * k) - 1);
    const right = Math.min(this.ink.width, Math.ceil(box.right * k) + 1);
    const bottom = Math.min(this.ink.height, Math.ceil(box.bottom * k) + 1);
    return right > x && bottom > y ? {x, y, width: right - x, height: bottom - y} : null;
  }

  // The stroke being drawn is done: the pixels it was drawn over are kept under its step, and
  // the canvas beneath takes the stroke too.
  strokeDone() {
    const d = this.drawing;
    this.drawing = null;
    const r = d?.box && this.deviceBox(d.box);
    if (!r) return;
    if (d.kept && !this.kept.has(d.step)) {
      // What the stroke was drawn over, and what it left, for its undo and its redo.
      const [canvas, after] = [this.beneath, this.ink].map((from) => {
        const part = this.makeCanvas();
        part.width = r.width;
        part.height = r.height;
        part.getContext('2d', {alpha: false})
          .drawImage(from, r.x, r.y, r.width, r.height, 0, 0, r.width, r.height);
        settle(part);
        return part;
      });
      this.kept.set(d.step, {canvas, after, x: r.x, y: r.y});
      this.keptBytes += r.width * r.height * 8;
      // The oldest steps let go first: an undo far back is the least likely.
      for (const [n, k] of this.kept) {
        if (this.keptBytes <= kMostKeptBytes) break;
        this.letGo(n, k);
      }
    }
    this.copyPart(this.ink, this.beneath, r);
    settle(this.beneath);
  }

  letGo(step, k) {
    this.kept.delete(step);
    this.keptBytes -= k.canvas.width * k.canvas.height * 8;
    for (const c of [k.canvas, k.after]) c.width = c.height = 0;
  }

  // The surface pixels of a rectangle of device pixels of the ink canvases.
  surfaceBox(r) {
    const k = this.inkScale;
    return {left: r.x / k, top: r.y / k, right: (r.x + r.width) / k, bottom: (r.y + r.height) / k};
  }

  // The undo of a stroke: the pixels kept beneath it put back, or else its box drawn anew
  // from the background canvas and `segments`, all those that reach into it.
  undoStroke(step, box, segments) {
    const k = this.kept.get(step);
    let r;
    if (k) {
      // Onto the canvas beneath from the kept part too, as a redo does: a copy from the ink
      // canvas would hold a picture of it until the next frame.
      r = {x: k.x, y: k.y, width: k.canvas.width, height: k.canvas.height};
      this.copyPart(k.canvas, this.ink, r, true);
      this.copyPart(k.canvas, this.beneath, r, true);
    } else {
      r = this.deviceBox(box);
      if (!r) return;
      // On a canvas of the ink's size, neither clipped nor shifted: the canvas then draws every
      // pixel as in a drawing of all the ink (a part alone, clipped or shifted, came out a shade
      // apart in Chromium). The canvas beneath the ink serves, as no stroke is being drawn.
      this.copyRaster(this.background, this.beneath);
      this.drawSegments(this.beneath, segments, 0, segments.length / 6);
      this.copyPart(this.beneath, this.ink, r);
      this.copyRaster(this.ink, this.beneath);
    }
    this.inkChanged(this.surfaceBox(r));
  }

  // The rectangle r of device pixels of `from` onto `to`, pixel for pixel; from a kept part
  // (`part`) at its own origin.
  copyPart(from, to, r, part = false) {
    const ctx = to.getContext('2d');
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = 'copy';
    ctx.beginPath();
    ctx.rect(r.x, r.y, r.width, r.height);
    ctx.clip();
    ctx.drawImage(from, part ? 0 : r.x, part ? 0 : r.y, r.width, r.height, r.x, r.y, r.width, r.height);
    ctx.restore();
  }

  // The ink as it is now, from a picture of it made at this resolution (inkPicture).
  showPicture(picture) {
    this.whitenInk();
    const ctx = this.ink.getContext('2d');
    ctx.putImageData(new ImageData(picture.pixels, picture.width, picture.height), 0, 0);
    this.forgetKept();
    this.copyRaster(this.ink, this.beneath);
    this.inkChanged();
  }

  // The ink and its background as pictures of both canvases at this resolution show them
  // (ImageBitmaps, from inkBitmaps() of another painter).
  showInkBitmaps({ink, background}) {
    this.inkWhite = false;
    for (const [bitmap, canvas] of [[ink, this.ink], [background, this.background]]) {
      this.copyRaster(bitmap, canvas);
      bitmap.close();
    }
    this.forgetKept();
    this.copyRaster(this.ink, this.beneath);
    this.inkChanged();
  }

  // Resolves to pictures of both ink canvases as they are now, for showInkBitmaps(); null while
  // they stand for white.
  inkBitmaps() {
    if (this.inkWhite) return Promise.resolve(null);
    return Promise.all([createImageBitmap(this.ink), createImageBitmap(this.background)])
      .then(([ink, background]) => ({ink, background}));
  }

  // A picture of the ink canvas, every pixel as it is: reading it back is quicker than any
  // picture format's decoding when the page opens.
  inkPicture() {
    this.whitenInk();
    const {width, height} = this.ink;
    const pixels = this.ink.getContext('2d').getImageData(0, 0, width, height).data;
    return {width, height, pixels};
  }

  // Each segment on its own, as the pen drew it: round ends, and a segment of length zero a
  // dot of the pen's width.
  // Returns the box they cover (surface pixels), or null when there are none.
  drawSegments(canvas, f, first, end) {
    if (first >= end) return null;
    const ctx = canvas.getContext('2d');
    ctx.setTransform(this.inkScale, 0, 0, this.inkScale, 0, 0);
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    let style = -1;
    let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    for (let i = first * 6, e = end * 6; i < e; i += 6) {
      const x1 = f[i], y1 = f[i + 1], x2 = f[i + 2], y2 = f[i + 3], width = f[i + 4], colour = f[i + 5];
      const m = width / 2 + 2;  // the pen's round end, and the antialiasing
      left = Math.min(left, x1 - m, x2 - m);
      top = Math.min(top, y1 - m, y2 - m);
      right = Math.max(right, x1 + m, x2 + m);
      bottom = Math.max(bottom, y1 + m, y2 + m);
      if (colour !== style) {
        style = colour;
        const css = `rgb(${colour >> 16},${(colour >> 8) & 255},${colour & 255})`;
        ctx.strokeStyle = css;
        ctx.fillStyle = css;
      }
      ctx.beginPath();
      if (x1 === x2 && y1 === y2) {
        ctx.arc(x1, y1, width / 2, 0, 2 * Math.PI);
        ctx.fill();
      } else {
        ctx.lineWidth = width;
        ctx.moveTo(x1, y1);
        ctx.lineTo(x2, y2);
        ctx.stroke();
      }
    }
    // A segment whose numbers are not finite reaches anywhere.
    const box = {left, top, right, bottom};
    const finite = Object.values(box).every(Number.isFinite);
    if (canvas === this.ink) this.inkChanged(finite ? box : null);
    return finite ? box : {left: 0, top: 0, right: this.width, bottom: this.height};
  }

  copyRaster(from, to) {
    const ctx = to.getContext('2d');
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = 'copy';
    ctx.drawImage(from, 0, 0);
    ctx.restore();
  }

  // The objects of the scene (a SceneView): the circle on the base; the figure lines, the
  // straight lines, the markers and the point labels on the scene canvas. Only what changed is
  // drawn again, as the desktop window does: the rectangle that the objects which moved or
  // changed covered before and cover now (and what changed of the ink), with every object that
  // reaches into it, over the base, which stays on a canvas of its own. `all` draws every object
  // anew (a new resolution, new captions or fonts, a new circle).
  paint(scene, all = false) {
    if (!this.sceneContext) return;
    this.shown = scene;
    if (this.paintCircle(scene.Shape2)) all = true;
    if (!this.items || this.items.scene !== scene) {
      this.items = this.itemsOf(scene);
      all = true;
    }
    const fonts = this.fontsStatus;
    if (fonts !== this.paintedFonts) {
      this.paintedFonts = fonts;
      all = true;
    }
    const numbers = scene.numbers;
    const drawn = this.drawnNumbers;
    let dirty = all ? {left: 0, top: 0, right: this.width, bottom: this.height} : null;
    const grow = (box) => {
      if (!box) return;
      dirty = dirty
        ? {left: Math.min(dirty.left, box.left), top: Math.min(dirty.top, box.top),
           right: Math.max(dirty.right, box.right), bottom: Math.max(dirty.bottom, box.bottom)}
        : {...box};
    };
    for (const item of this.items) {
      const row = item.row;
      let same = !all && drawn;
      for (let i = row.at, e = row.at + row.length; same && i < e; ++i) {
        same = Object.is(numbers[i], drawn[i]);
      }
      if (same) continue;
      const box = item.box();
      if (!all) {
        grow(item.shownBox);
        grow(box);
      }
      item.shownBox = box;
    }
    const inkDirty = this.inkDirty;
    this.inkDirty = null;
    if (!all) grow(inkDirty);
    this.drawnNumbers = Float32Array.from(numbers);
    if (!dirty) return;

    // In whole device pixels, so that the clip leaves no half-cleared pixel at its edge.
    const k = this.pixelScale;
    const x = Math.max(0, Math.floor(dirty.left * k));
    const y = Math.max(0, Math.floor(dirty.top * k));
    const right = Math.min(this.scene.width, Math.ceil(dirty.right * k));
    const bottom = Math.min(this.scene.height, Math.ceil(dirty.bottom * k));
    if (right <= x || bottom <= y) return;
    const area = {left: x / k, top: y / k, right: right / k, bottom: bottom / k};
    if (all || inkDirty) this.paintBase(x, y, right - x, bottom - y);
    const ctx = this.sceneContext;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, right - x, bottom - y);
    ctx.clip();
    ctx.drawImage(this.base, x, y, right - x, bottom - y, x, y, right - x, bottom - y);
    ctx.setTransform(k, 0, 0, k, 0, 0);
    for (const item of this.items) {
      const box = item.shownBox;
      if (box && box.left < area.right && box.right > area.left && box.top < area.bottom &&
          box.bottom > area.top) {
        item.draw(ctx);
      }
    }
    ctx.restore();
  }

  // Every object of the scene canvas in the order it is drawn, with the box it covers (null
  // when it shows nothing) and how it is drawn.
  itemsOf(scene) {
    const d = this.design;
    const items = [];
    const finite = (l) => Number.isFinite(l.X1) && Number.isFinite(l.Y1) && Number.isFinite(l.X2) && Number.isFinite(l.Y2);
    const line = (l, width, dotWhenPoint) => ({
      row: l,
      box: () => {
        if (!l.visible || !finite(l)) return null;
        const m = width / 2 + 3;  // half the width, and the antialiasing
        return {left: Math.min(l.X1, l.X2) - m, top: Math.min(l.Y1, l.Y2) - m,
                right: Math.max(l.X1, l.X2) + m, bottom: Math.max(l.Y1, l.Y2) + m};
      },
      draw: (ctx) => {
        if (dotWhenPoint && l.X1 === l.X2 && l.Y1 === l.Y2) {
          // A straight line of length zero (a press and release without a move) shows as a
          // dot of its width. The figure's lines between two unset points are not meant to be
          // seen.
          ctx.fillStyle = rgb(l.colour);
          ctx.beginPath();
          ctx.arc(l.X1, l.Y1, width / 2, 0, 2 * Math.PI);
          ctx.fill();
          return;
        }
        ctx.lineCap = 'butt';
        ctx.strokeStyle = rgb(l.colour);
        ctx.lineWidth = width;
        ctx.beginPath();
        ctx.moveTo(l.X1, l.Y1);
        ctx.lineTo(l.X2, l.Y2);
        ctx.stroke();
      },
    });
    for (const l of scene.Line1) items.push(line(l, d.figureLineWidth, false));
    for (const l of scene.Line4) items.push(line(l, d.straightLineWidth, true));
    const marker = (s, fill, outline) => ({
      row: s,
      box: () => (s.visible ? {left: s.left - 3, top: s.top - 3, right: s.left + s.width + 3, bottom: s.top + s.height + 3} : null),
      draw: (ctx) => {
        ctx.fillStyle = rgb(fill);
        ctx.strokeStyle = rgb(outline);
        ctx.lineWidth = 1;
        ctx.beginPath();
        ctx.ellipse(s.left + s.width / 2, s.top + s.height / 2, Math.max(0, s.width / 2 - 0.5),
                    Math.max(0, s.height / 2 - 0.5), 0, 0, 2 * Math.PI);
        ctx.fill();
        ctx.stroke();
      },
    });
    items.push(marker(scene.Shape4, d.markerP, d.markerP));
    for (const s of scene.Shape6) items.push(marker(s, d.markerAC, [0, 0, 0]));
    const ctx = this.sceneContext;
    for (const t of scene.Label2) {
      const size = () => {
        ctx.font = this.labelFont;
        return this.labelSize(ctx, t.caption);
      };
      items.push({
        row: t,
        box: () => {
          if (!t.visible || t.caption === '') return null;
          const r = size().reach;
          return {left: t.left + r.left, top: t.top + r.top, right: t.left + r.right, bottom: t.top + r.bottom};
        },
        draw: (c) => {
          const z = size();
          c.fillStyle = '#fff';
          c.fillRect(t.left, t.top, z.width, z.height);
          c.fillStyle = '#000';
          c.textBaseline = 'alphabetic';
          c.fillText(t.caption, t.left, t.top + z.ascent);
        },
      });
    }
    items.scene = scene;
    return items;
  }

  // The base in the rectangle of device pixels at x, y: the ink, pixel for pixel where it has
  // the scene's resolution, and the circle over it.
  paintBase(x, y, width, height) {
    const ctx = this.base.getContext('2d');
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, width, height);
    ctx.clip();
    const i = this.inkScale / this.pixelScale;
    if (this.inkWhite) {
      ctx.fillStyle = '#fff';
      ctx.fillRect(x, y, width, height);
    } else {
      ctx.drawImage(this.ink, x * i, y * i, width * i, height * i, x, y, width, height);
    }
    ctx.drawImage(this.circle, x, y, width, height, x, y, width, height);
    ctx.restore();
  }

  // The keyboard's marks ({cursor: [x, y] or [], ring: [x, y] or []}) on their canvas; none
  // when null, so that the canvas shows nothing old when it is put on the screen again.
  drawMarks(marks) {
    this.marks = marks;
    if (!marks && !this.marksDrawn) return;
    // Asked for once, as the scene canvas's context (setPixelScale).
    this.keysContext ??= this.keys.getContext('2d');
    const ctx = this.keysContext;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.keys.width, this.keys.height);
    this.marksDrawn = Boolean(marks);
    if (!marks) return;
    const s = this.keys.width / this.width;
    ctx.setTransform(s, 0, 0, s, 0, 0);
    ctx.strokeStyle = MARKS_INK;
    ctx.lineWidth = MARKS_WIDTH;
    const {cursor, ring} = marks;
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

  // Whether the circle changed.
  paintCircle(circle) {
    const key = `${circle.left},${circle.top},${circle.width},${circle.height},${circle.visible}`;
    if (key === this.shownCircle) return false;
    this.shownCircle = key;
    const ctx = this.circle.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.circle.width, this.circle.height);
    if (!circle.visible) return true;
    ctx.setTransform(this.pixelScale, 0, 0, this.pixelScale, 0, 0);
    ctx.strokeStyle = rgb(this.design.circleColour);
    ctx.lineWidth = this.design.circleWidth;
    ctx.beginPath();
    ctx.ellipse(circle.left + circle.width / 2, circle.top + circle.height / 2,
                Math.abs(circle.width / 2), Math.abs(circle.height / 2), 0, 0, 2 * Math.PI);
    ctx.stroke();
    return true;
  }

  // Measured once per caption and font: the label's box follows its text.
  labelSize(ctx, caption) {
    const key = `${caption}\n${this.fontsStatus}`;
    let size = this.labelSizes.get(key);
    if (!size) {
      const m = ctx.measureText(caption);
      const ascent = m.fontBoundingBoxAscent ?? 25;
      const descent = m.fontBoundingBoxDescent ?? 4;
      // Where the glyphs' pixels reach, beyond the label's box where a glyph overhangs it.
      const reach = {
        left: Math.min(0, -(m.actualBoundingBoxLeft ?? 0)) - 2,
        top: Math.min(0, ascent - (m.actualBoundingBoxAscent ?? ascent)) - 2,
        right: Math.max(m.width, m.actualBoundingBoxRight ?? m.width) + 2,
        bottom: Math.max(ascent + descent, ascent + (m.actualBoundingBoxDescent ?? descent)) + 2,
      };
      size = {width: m.width, height: ascent + descent, ascent, reach};
      this.labelSizes.set(key, size);
    }
    return size;
  }
}
