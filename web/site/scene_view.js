// The objects on the surface read in place from the core's table in the module's memory
// (bridge/scene_table.h): each object is a view of its row, whose properties read the numbers
// as they are now. Only the captions come as text, when they change.

export const SHAPE_ROW = 5;
export const LABEL_ROW = 3;
export const LINE_ROW = 6;
export const SCENE_NUMBERS = 4 * SHAPE_ROW + 5 * LABEL_ROW + 9 * LINE_ROW + LABEL_ROW;

class Row {
  constructor(table, at, length) {
    this.table = table;
    this.at = at;
    this.length = length;
  }
  n(i) {
    return this.table.numbers[this.at + i];
  }
}

class ShapeRow extends Row {
  get left() { return this.n(0); }
  get top() { return this.n(1); }
  get width() { return this.n(2); }
  get height() { return this.n(3); }
  get visible() { return this.n(4) !== 0; }
}

class LabelRow extends Row {
  constructor(table, at, length, caption) {
    super(table, at, length);
    this.captionIndex = caption;
  }
  get left() { return this.n(0); }
  get top() { return this.n(1); }
  get visible() { return this.n(2) !== 0; }
  get caption() { return this.table.captions[this.captionIndex] ?? ''; }
}

class LineRow extends Row {
  get X1() { return this.n(0); }
  get Y1() { return this.n(1); }
  get X2() { return this.n(2); }
  get Y2() { return this.n(3); }
  get rgb() { return this.n(4); }
  get colour() {
    const c = this.n(4);
    return [c >> 16, (c >> 8) & 255, c & 255];
  }
  get visible() { return this.n(5) !== 0; }
}

export class SceneView {
  constructor() {
    this.numbers = new Float32Array(SCENE_NUMBERS);
    this.captions = [];
    this.numbersRevision = -1;
    this.textsRevision = -1;
    let at = 0;
    const take = (Kind, length, ...rest) => {
      const row = new Kind(this, at, length, ...rest);
      at += length;
      return row;
    };
    this.Shape2 = take(ShapeRow, SHAPE_ROW);
    this.Shape4 = take(ShapeRow, SHAPE_ROW);
    this.Shape6 = [0, 1].map(() => take(ShapeRow, SHAPE_ROW));
    this.Label2 = [0, 1, 2, 3, 4].map((i) => take(LabelRow, LABEL_ROW, i));
    this.Line1 = [0, 1, 2, 3].map(() => take(LineRow, LINE_ROW));
    this.Line4 = [0, 1, 2, 3, 4].map(() => take(LineRow, LINE_ROW));
    this.Label7 = take(LabelRow, LABEL_ROW, 5);
  }

  // Points the view at the table as it is now: `int32` and `float32` are the module's memory as
  // it is now (it moves when the memory grows), `at` the table's address. Gives whether the
  // numbers or the captions changed since; readTexts() gives the captions when they did.
  take(int32, float32, at, readTexts) {
    const numbersRevision = int32[at >> 2];
    const textsRevision = int32[(at >> 2) + 1];
    this.numbers = float32.subarray((at >> 2) + 2, (at >> 2) + 2 + SCENE_NUMBERS);
    const textsChanged = textsRevision !== this.textsRevision;
    if (textsChanged) this.captions = readTexts();
    const changed = textsChanged || numbersRevision !== this.numbersRevision;
    this.numbersRevision = numbersRevision;
    this.textsRevision = textsRevision;
    return {changed, textsChanged};
  }
}
