// The whole construction with the pointer, as a pupil does it: P, the two lines through P, the
// auxiliary lines, then P dragged outside the circle, where the lines become secants from P.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, clickSurface, drag, colourAt, scene, state, field, surfaceToScreen} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const stage = async (page) => Number(field(await state(page), 'state.stage'));

test('from ① to a figure with P outside the circle', async () => {
  const page = await openWorksheet(env);
  // Every engine here lets the surface's worker draw: the page's thread only hands it numbers.
  assert.equal(await page.evaluate(() => window.worksheetPage.paintsInWorker), true);
  await click(page, 'Command4');
  assert.equal(await stage(page), 1);
  await clickSurface(page, 450, 330);
  assert.equal(await stage(page), 2);
  const placed = await state(page);
  assert.deepEqual([field(placed, 'state.ptPX'), field(placed, 'state.ptPY')], ['0x1.c2p+8', '0x1.4ap+8'],
    'P where the pointer pressed: (450, 330)');
  await drag(page, [450, 330], [480, 350]);
  let s = await scene(page);
  assert.equal(s.Shape4.visible, true);

  await click(page, 'Command7');
  assert.equal(await stage(page), 4);
  await clickSurface(page, 700, 150);  // A, in that direction on the circle
  await click(page, 'Command9');
  await clickSurface(page, 330, 500);  // C
  await click(page, 'Command10');
  assert.equal(await stage(page), 10);
  s = await scene(page);
  assert.ok(s.Line1.every((l) => l.visible), 'AB, CD, AC and BD drawn');

  // P is dragged out beyond the circle's right: each line runs from P.
  const p = [s.Shape4.left + 4.5, s.Shape4.top + 4.5];
  await drag(page, p, [900, 330], 20);
  assert.equal(await stage(page), 10);
  s = await scene(page);
  const px = s.Shape4.left + 4.5;
  assert.ok(Math.abs(px - 900) <= 1, `P at ${px}`);
  for (const l of s.Line1.slice(0, 2)) {
    const atP = [[l.X1, l.Y1], [l.X2, l.Y2]].some(([x, y]) => Math.hypot(x - 900, y - 330) < 2);
    assert.ok(atP, 'a secant from P');
  }
  // The red marker of P shows where it was dropped.
  const [sx, sy] = await surfaceToScreen(page, 900, 330);
  assert.deepEqual(await colourAt(page, Math.floor(sx), Math.floor(sy)), [255, 0, 0]);
  assert.deepEqual(page.errors, []);
});
