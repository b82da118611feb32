// The drawing surface gamen: the core's ink over its background picture on one canvas, the
// circle on a second one (drawn again only when it changes: stroking it at every move of the
// figure cost more than the rest of the frame), the other objects of the scene on a third, all
// at the device's resolution. The ink canvas and a background canvas beside it are caches of
// the core's ink (bridge/ink_output.h): the page draws into them only what the core says.

// What the core says to draw of its ink (bridge/ink_output.h).
export const INK_NOTHING = 0;
export const INK_SINCE_CLEAR = 2;
export const INK_EVERYTHING = 3;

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
    this.inkSource = null;
    this.pixelScale = 0;
    this.inkScale = 0;
    this.shown = null;
    this.labelFont = 'bold 29px "Worksheet Mincho", serif';
    this.labelSizes = new Map();
  }

  // Device pixels per surface pixel. The objects and the ink are drawn again at the new
  // resolution.
  setPixelScale(scale) {
    if (scale === this.pixelScale) return;
    const size = (s) => [Math.max(1, Math.round(this.width * s)), Math.max(1, Math.round(this.height * s))];
    const inkScale = Math.min(kMaxInkScale, Math.max(scale, 1));
    if (inkScale !== this.inkScale) {
      const [w, h] = size(inkScale);
      for (const canvas of [this.ink, this.background]) {
        canvas.width = w;
        canvas.height = h;
      }
      this.inkScale = inkScale;
      this.wipe();
      this.showInk(true);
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

  // Where the core's ink comes from: inkSource(anew) gives {draw, segments, backgroundSegments}
  // as bridge/ink_output.h says; anew when the canvases are white again.
  setInkSource(inkSource) {
    this.inkSource = inkSource;
  }

  // Both ink canvases plain white, as the core's ink is when the worksheet opens.
  wipe() {
    for (const canvas of [this.ink, this.background]) {
      const ctx = canvas.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
  }

  // Brings the canvases up to the core's ink.
  showInk(anew = false) {
    if (!this.inkSource) return;
    const {draw, segments, backgroundSegments} = this.inkSource(anew);
    if (draw === INK_NOTHING) return;
    const count = segments.length / 6;
    if (draw === INK_EVERYTHING) {
      const ctx = this.background.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, this.background.width, this.background.height);
      this.drawSegments(this.background, segments, 0, backgroundSegments);
    }
    if (draw === INK_EVERYTHING || draw === INK_SINCE_CLEAR) {
      this.copyRaster(this.background, this.ink);
    }
    this.drawSegments(this.ink, segments, draw === INK_EVERYTHING ? backgroundSegments : 0, count);
  }

  // Each segment on its own, as the pen drew it: round ends, and a segment of length zero a
  // dot of the pen's width.
  drawSegments(canvas, f, first, end) {
    if (first >= end) return;
    const ctx = canvas.getContext('2d');
    ctx.setTransform(this.inkScale, 0, 0, this.inkScale, 0, 0);
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    let style = -1;
    for (let i = first * 6, e = end * 6; i < e; i += 6) {
      const x1 = f[i], y1 = f[i + 1], x2 = f[i + 2], y2 = f[i + 3], width = f[i + 4], colour = f[i + 5];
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
    const line = (l, width, dotWhenPoint) => {
      if (!l.visible || l.X1 === null || l.Y1 === null || l.X2 === null || l.Y2 === null) return;
      if (dotWhenPoint && l.X1 === l.X2 && l.Y1 === l.Y2) {
        // A straight line of length zero (a press and release without a move) shows as a dot
        // of its width. The figure's lines between two unset points are not meant to be seen.
        ctx.fillStyle = rgb(l.colour);
        ctx.beginPath();
        ctx.arc(l.X1, l.Y1, width / 2, 0, 2 * Math.PI);
        ctx.fill();
        return;
      }
      ctx.strokeStyle = rgb(l.colour);
      ctx.lineWidth = width;
      ctx.beginPath();
      ctx.moveTo(l.X1, l.Y1);
      ctx.lineTo(l.X2, l.Y2);
      ctx.stroke();
    };
    for (const l of scene.Line1) line(l, d.figureLineWidth, false);
    for (const l of scene.Line4) line(l, d.straightLineWidth, true);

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
