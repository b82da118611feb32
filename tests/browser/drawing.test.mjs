// The surface draws again only what changed after a move: what it shows is what drawing
// everything anew shows, through a drag of each point of the finished figure. The canvas
// smooths a line's edge a little differently when the line is cut by the area drawn again, so
// a few pixels of an edge may differ by a shade; a line or a marker left behind, or missing,
// differs in many pixels from white to black.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {openBrowser, openWorksheet, surfacePicture, scene, drag} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const script = readFileSync(new URL('every_stage.events', import.meta.url), 'utf8');
const upToFigure = script.slice(0, script.indexOf('# the finished figure'));

// How many pixels of two pictures differ, and by how much at most in one channel.
function differences(page, a, b) {
  return page.evaluate(async (a, b) => {
    const pixels = async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(image, 0, 0);
      return ctx.getImageData(0, 0, c.width, c.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let count = 0;
    let most = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      if (d > 0) ++count;
      most = Math.max(most, d);
    }
    return {pixels: count, most};
  }, a.toString('base64'), b.toString('base64'));
}

test('after drags of P, A and C, the surface shows what drawing it all anew shows', async () => {
  // Drawn by the surface's worker, and on the page's thread where no worker can draw.
  for (const [scale, workerless] of [[1, false], [2, false], [1, true], [2, true]]) {
    const page = await openWorksheet(env, {scale, workerless});
    assert.equal(await page.evaluate(() => window.worksheetPage.paintsInWorker), !workerless);
    await page.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}), upToFigure);
    const s = await scene(page);
    const centre = (m) => [m.left + m.width / 2, m.top + m.height / 2];
    await drag(page, centre(s.Shape6[0]), [300, 150], 12);
    await drag(page, centre(s.Shape4), [480, 380], 12);
    const c = (await scene(page)).Shape6[1];
    await drag(page, centre(c), [700, 560], 12);
    const shown = await surfacePicture(page);
    await page.evaluate(() => window.worksheetPage.paintEverything());
    const anew = await surfacePicture(page);
    const d = await differences(page, shown, anew);
    assert.ok(d.pixels <= 40 && d.most <= 128, `at ${scale}, workerless ${workerless}: ${JSON.stringify(d)}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
