// The printed sheet as a picture: a PDF's first page through pdftoppm, its pixels in RGB.
import {execFileSync} from 'node:child_process';

export function sheetPicture(pdf, dpi = 72) {
  const ppm = execFileSync('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-singlefile', pdf], {maxBuffer: 1 << 28});
  // "P6 WIDTH HEIGHT 255" and one white space, then the samples.
  const header = ppm.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const data = ppm.subarray(header[0].length);
  const at = (x, y) => {
    const i = (Math.round(y) * width + Math.round(x)) * 3;
    return [data[i], data[i + 1], data[i + 2]];
  };
  // The smallest box that holds every pixel of the colour.
  const boxOf = (colour) => {
    let box = null;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = (y * width + x) * 3;
        if (data[i] !== colour[0] || data[i + 1] !== colour[1] || data[i + 2] !== colour[2]) continue;
        box = box
          ? {left: Math.min(box.left, x), top: Math.min(box.top, y), right: Math.max(box.right, x + 1), bottom: Math.max(box.bottom, y + 1)}
          : {left: x, top: y, right: x + 1, bottom: y + 1};
      }
    }
    return box;
  };
  return {width, height, at, boxOf};
}
