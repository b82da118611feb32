// The surface draws again only what changed after a move: what it shows is what drawing
// everything anew shows, through a drag of each point of the finished figure. The canvas
// smooths a line's edge a little differently when the line is cut by the area drawn again, so
// a few pixels of an edge may differ by a shade; a line or a marker left behind, or missing,
// differs in many pixels from white to black.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {openBrowser, openWorksheet, surfacePicture, scene, drag, click, clickSurface} from './support.mjs';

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

// On the page's thread the labels' face is asked for before the first label is drawn (nothing
// of the page's own text asks for it, and the font set says "loaded" without it); a face that
// comes only after a label is drawn (here held back until then) draws the label again in it.
// Either way, the label shown is the label that drawing everything anew draws.
test('on the page\'s thread, the point labels are drawn in their face once it has come', async () => {
  for (const holdFace of [false, true]) {
    const tabs = await env.browser.createBrowserContext();
    const page = await tabs.newPage();
    await page.evaluateOnNewDocument(() => {
      delete HTMLCanvasElement.prototype.transferControlToOffscreen;
    });
    await page.setViewport({width: 1351, height: 700});
    const errors = [];
    page.on('pageerror', (e) => errors.push(e));
    let releaseFace = () => {};
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (holdFace && request.url().endsWith('/mincho.woff2')) releaseFace = () => request.continue();
      else request.continue();
    });
    // The page's load waits for the font it preloads.
    await page.goto(env.url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await click(page, 'Command4');
    await clickSurface(page, 450, 330);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
    releaseFace();
    const shown = await surfacePicture(page);
    await page.evaluate(() => window.worksheetPage.paintEverything());
    const anew = await surfacePicture(page);
    const d = await differences(page, shown, anew);
    assert.ok(d.pixels <= 40 && d.most <= 128, `face held back ${holdFace}: ${JSON.stringify(d)}`);
    assert.deepEqual(errors, []);
    await tabs.close();
  }
});
