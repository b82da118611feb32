// The drawing surface gamen: the ink raster over its background picture on one canvas, the
// circle on a second one (drawn again only when it changes: stroking it at every move of the
// figure cost more than the rest of the frame), the other objects of the scene on a third, all
// at the device's resolution.

import {InkHistory} from './ink_history.js';

const rgb = (c) => `rgb(${c[0]},${c[1]},${c[2]})`;
// Beyond four device pixels per surface pixel the ink would cost more memory than it shows.
const kMaxInkScale = 4;

export class Surface {
  constructor(element, design) {
    this.element = element;
    this.design = design;  // the surface part of the layout: sizes, widths, colours
    this.width = design.width;
    this.height = design.height;
    this.ink = element.querySelector('#ink');
    this.scene = element.querySelector('#scene');
    this.circle = element.querySelector('#circle');
    this.shownCircle = '';
    this.nameLabel = element.querySelector('#Label7');
    this.background = document.createElement('canvas');
    this.drawWidth = 1;
    this.pixelScale = 0;
    this.inkScale = 0;
    this.shown = null;
    this.labelFont = 'bold 29px "Worksheet Mincho", serif';
    this.labelSizes = new Map();
    this.inkHistory = new InkHistory(this);
  }

  // Device pixels per surface pixel. The objects are drawn again at the new resolution. The ink
  // raster only ever grows: it is carried over into a finer raster when the page gets larger,
  // so that what was drawn stays where it was and what is drawn from then on is crisp; it never
  // shrinks, so that a window made small for a moment loses none of it.
  setPixelScale(scale) {
    if (scale === this.pixelScale) return;
    const size = (s) => [Math.max(1, Math.round(this.width * s)), Math.max(1, Math.round(this.height * s))];
    const inkScale = Math.min(kMaxInkScale, Math.max(this.inkScale, scale, 1));
    if (inkScale !== this.inkScale) {
      const [w, h] = size(inkScale);
      const resampled = (canvas) => {
        const old = this.inkScale ? this.copyOf(canvas) : null;
        canvas.width = w;
        canvas.height = h;
        const ctx = canvas.getContext('2d');
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, w, h);
        if (old) ctx.drawImage(old, 0, 0, w, h);
        return canvas;
      };
      resampled(this.ink);
      resampled(this.background);
      this.inkHistory.resampled(resampled);
      this.inkScale = inkScale;
      this.inkContext = this.ink.getContext('2d');
      this.inkContext.setTransform(inkScale, 0, 0, inkScale, 0, 0);
    }
    const [w, h] = size(scale);
    for (const canvas of [this.scene, this.circle]) {
      canvas.width = w;
      canvas.height = h;
    }
    this.shownCircle = '';
    this.pixelScale = scale;
    this.sceneContext = this.scene.getContext('2d');
    if (this.shown) this.paint(this.shown);
  }

  copyOf(canvas) {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    copy.getContext('2d').drawImage(canvas, 0, 0);
    return copy;
  }

  // The platform's ink operations.
  setDrawWidth(pixels) {
    if (pixels !== this.drawWidth) this.inkHistory.beforeWidthChange(this.drawWidth);
    this.drawWidth = pixels;
  }
  drawSegment(x1, y1, x2, y2, r, g, b) {
    const m = this.drawWidth / 2 + 2;  // the pen's half width and the antialiasing
    this.inkHistory.beforePainting(Math.min(x1, x2) - m, Math.min(y1, y2) - m, Math.max(x1, x2) + m, Math.max(y1, y2) + m);
    const ctx = this.inkContext;
    ctx.strokeStyle = `rgb(${r},${g},${b})`;
    ctx.lineWidth = this.drawWidth;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.lineTo(x2, y2);
    ctx.stroke();
  }
  clearSurface() {
    this.inkHistory.beforePainting(0, 0, this.width, this.height);
    this.copyRaster(this.background, this.ink);
  }
  keepPictureAsBackground() {
    this.inkHistory.beforeBackgroundChange(this.background);
    this.copyRaster(this.ink, this.background);
  }
  // The ink's part of undo (ink_history.js).
  markInk() {
    return this.inkHistory.mark();
  }
  exchangeInk(id) {
    this.inkHistory.exchange(id);
  }
  forgetInk(id) {
    this.inkHistory.forget(id);
  }
  // A fresh worksheet: plain white ink and background, and nothing to undo.
  wipe() {
    this.inkHistory = new InkHistory(this);
    for (const canvas of [this.ink, this.background]) {
      const ctx = canvas.getContext('2d');
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.restore();
    }
  }
  // As copyRaster, for a picture kept at another resolution.
  copyRasterScaled(from, to) {
    const ctx = to.getContext('2d');
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = 'copy';
    ctx.drawImage(from, 0, 0, to.width, to.height);
    ctx.restore();
  }
  copyRaster(from, to) {
    const ctx = to.getContext('2d');
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = 'copy';
    ctx.drawImage(from, 0, 0);
    ctx.restore();
  }

  // The objects of the scene, drawn anew: the circle, the figure lines, the straight lines,
  // the markers, the point labels; the name label is text of the page above them.
  paint(scene) {
    this.shown = scene;
    const ctx = this.sceneContext;
    const d = this.design;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.scene.width, this.scene.height);
    ctx.setTransform(this.pixelScale, 0, 0, this.pixelScale, 0, 0);

    this.paintCircle(scene.Shape2);
    ctx.lineCap = 'butt';
    const line = (l, width) => {
      if (!l.visible || l.X1 === null || l.Y1 === null || l.X2 === null || l.Y2 === null) return;
      ctx.strokeStyle = rgb(l.colour);
      ctx.lineWidth = width;
      ctx.beginPath();
      ctx.moveTo(l.X1, l.Y1);
      ctx.lineTo(l.X2, l.Y2);
      ctx.stroke();
    };
    for (const l of scene.Line1) line(l, d.figureLineWidth);
    for (const l of scene.Line4) line(l, d.straightLineWidth);

    const marker = (s, fill, outline) => {
      if (!s.visible) return;
      ctx.fillStyle = rgb(fill);
      ctx.strokeStyle = rgb(outline);
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.ellipse(s.left + s.width / 2, s.top + s.height / 2, Math.max(0, s.width / 2 - 0.5),
                  Math.max(0, s.height / 2 - 0.5), 0, 0, 2 * Math.PI);
      ctx.fill();
      ctx.stroke();
    };
    marker(scene.Shape4, d.markerP, d.markerP);
    for (const s of scene.Shape6) marker(s, d.markerAC, [0, 0, 0]);

    ctx.font = this.labelFont;
    ctx.textBaseline = 'alphabetic';
    for (const t of scene.Label2) {
      if (!t.visible || t.caption === '') continue;
      const size = this.labelSize(ctx, t.caption);
      ctx.fillStyle = '#fff';
      ctx.fillRect(t.left, t.top, size.width, size.height);
      ctx.fillStyle = '#000';
      ctx.fillText(t.caption, t.left, t.top + size.ascent);
    }

    const name = scene.Label7;
    this.showName(name.caption, name.visible && name.caption !== '');
    this.nameLabel.style.left = `${name.left}px`;
    this.nameLabel.style.top = `${name.top}px`;
  }

  showName(caption, shown) {
    const label = this.nameLabel;
    if (label.textContent !== caption) label.textContent = caption;
    label.hidden = !shown;
  }

  paintCircle(circle) {
    const key = JSON.stringify(circle);
    if (key === this.shownCircle) return;
    this.shownCircle = key;
    const ctx = this.circle.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.circle.width, this.circle.height);
    if (!circle.visible) return;
    ctx.setTransform(this.pixelScale, 0, 0, this.pixelScale, 0, 0);
    ctx.strokeStyle = rgb(this.design.circleColour);
    ctx.lineWidth = this.design.circleWidth;
    ctx.beginPath();
    ctx.ellipse(circle.left + circle.width / 2, circle.top + circle.height / 2,
                Math.abs(circle.width / 2), Math.abs(circle.height / 2), 0, 0, 2 * Math.PI);
    ctx.stroke();
  }

  // Measured once per caption and font: the label's box follows its text.
  labelSize(ctx, caption) {
    const key = `${caption}\n${document.fonts.status}`;
    let size = this.labelSizes.get(key);
    if (!size) {
      const m = ctx.measureText(caption);
      const ascent = m.fontBoundingBoxAscent ?? 25;
      const descent = m.fontBoundingBoxDescent ?? 4;
      size = {width: m.width, height: ascent + descent, ascent};
      this.labelSizes.set(key, size);
    }
    return size;
  }
}
