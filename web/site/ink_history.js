// The ink's part of undo (the platform's markInk, exchangeInk and forgetInk). A copy of the
// raster as it stood at the last mark is kept; closing a record compares the area touched since
// with that copy and keeps only the pixels that really changed, with the background picture and
// the drawing width when they changed. A record holds the other version of its area: exchanging
// it puts that on the surface and keeps what was there, so the first exchange undoes and the
// next redoes.

export class InkHistory {
  constructor(surface) {
    this.surface = surface;
    this.records = new Map();
    this.nextId = 1;
    this.marked = null;
    this.touched = null;  // design pixels {left, top, right, bottom} touched since the mark
    this.backgroundBefore = null;
    this.widthBefore = null;
  }

  // Called by the surface before it changes what it names.
  beforePainting(left, top, right, bottom) {
    const t = this.touched;
    this.touched = t
      ? {left: Math.min(t.left, left), top: Math.min(t.top, top), right: Math.max(t.right, right), bottom: Math.max(t.bottom, bottom)}
      : {left, top, right, bottom};
  }
  beforeBackgroundChange(background) {
    this.backgroundBefore ??= this.surface.copyOf(background);
  }
  beforeWidthChange(width) {
    this.widthBefore ??= width;
  }
  // The raster was made anew at another resolution: the copy of the mark follows it.
  resampled(copy) {
    if (this.marked) this.marked = copy(this.marked);
  }

  mark() {
    const s = this.surface;
    const record = {};
    let bytes = 0;
    if (this.marked && this.touched) {
      const changed = this.changedArea();
      if (changed) {
        record.patch = {...changed, scale: s.inkScale, pixels: this.cut(this.marked, changed)};
        bytes += changed.width * changed.height * 4;
      }
    }
    if (this.backgroundBefore) {
      record.background = this.backgroundBefore;
      bytes += record.background.width * record.background.height * 4;
    }
    if (this.widthBefore !== null && this.widthBefore !== s.drawWidth) record.width = this.widthBefore;
    this.open();
    if (!record.patch && !record.background && record.width === undefined) return {id: 0, bytes: 0};
    const id = this.nextId++;
    this.records.set(id, record);
    return {id, bytes};
  }

  exchange(id) {
    const record = this.records.get(id);
    if (!record) return;
    const s = this.surface;
    if (record.patch) {
      const p = record.patch;
      const here = this.deviceRect(p);
      const now = this.cut(s.ink, here);
      const ctx = s.ink.getContext('2d');
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalCompositeOperation = 'copy';
      ctx.beginPath();
      ctx.rect(here.x, here.y, here.width, here.height);
      ctx.clip();
      ctx.drawImage(p.pixels, here.x, here.y, here.width, here.height);
      ctx.restore();
      record.patch = {...here, scale: s.inkScale, pixels: now};
    }
    if (record.background) {
      const before = record.background;
      record.background = s.copyOf(s.background);
      s.copyRasterScaled(before, s.background);
    }
    if (record.width !== undefined) {
      const before = record.width;
      record.width = s.drawWidth;
      s.drawWidth = before;
    }
    this.open();
  }

  forget(id) {
    this.records.delete(id);
  }

  // A fresh record: the raster as it stands is the mark.
  open() {
    this.marked = this.surface.copyOf(this.surface.ink);
    this.touched = null;
    this.backgroundBefore = null;
    this.widthBefore = null;
  }

  // The device pixels of a design area on the raster as it is now.
  deviceRect(area) {
    const k = this.surface.inkScale / area.scale;
    const x = Math.max(0, Math.floor(area.x * k));
    const y = Math.max(0, Math.floor(area.y * k));
    const right = Math.min(this.surface.ink.width, Math.ceil((area.x + area.width) * k));
    const bottom = Math.min(this.surface.ink.height, Math.ceil((area.y + area.height) * k));
    return {x, y, width: Math.max(0, right - x), height: Math.max(0, bottom - y)};
  }

  // The bounds, in device pixels, of what differs between the mark and the raster within the
  // touched area; null when nothing does.
  changedArea() {
    const s = this.surface;
    const t = this.touched;
    const k = s.inkScale;
    const x = Math.max(0, Math.floor(t.left * k));
    const y = Math.max(0, Math.floor(t.top * k));
    const w = Math.min(s.ink.width, Math.ceil(t.right * k)) - x;
    const h = Math.min(s.ink.height, Math.ceil(t.bottom * k)) - y;
    if (w <= 0 || h <= 0) return null;
    const was = new Uint32Array(this.marked.getContext('2d').getImageData(x, y, w, h).data.buffer);
    const is = new Uint32Array(s.ink.getContext('2d').getImageData(x, y, w, h).data.buffer);
    let top = -1, bottom = -1, left = w, right = -1;
    for (let row = 0; row < h; ++row) {
      const o = row * w;
      let first = -1;
      for (let col = 0; col < w; ++col) {
        if (was[o + col] !== is[o + col]) {
          first = col;
          break;
        }
      }
      if (first < 0) continue;
      if (top < 0) top = row;
      bottom = row;
      left = Math.min(left, first);
      for (let col = w - 1; col > right; --col) {
        if (was[o + col] !== is[o + col]) {
          right = col;
          break;
        }
      }
    }
    if (top < 0) return null;
    return {x: x + left, y: y + top, width: right - left + 1, height: bottom - top + 1};
  }

  cut(canvas, r) {
    const piece = document.createElement('canvas');
    piece.width = Math.max(1, r.width);
    piece.height = Math.max(1, r.height);
    piece.getContext('2d').drawImage(canvas, r.x, r.y, r.width, r.height, 0, 0, r.width, r.height);
    return piece;
  }
}
