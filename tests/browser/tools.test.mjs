// The memo pen and its eraser on the ink raster, the right button's clear, and the straight
// lines: five of them, after which the tool turns itself off.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, drag, colourAt, controls, state, field, surfaceToScreen, clickSurface, inkAt, pixelsIn} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

test('the pen draws, the eraser takes away, the right button clears', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command3');
  await drag(page, [100, 300], [200, 300]);
  assert.deepEqual(await inkAt(page, 150, 300), [255, 0, 0], 'thin red');
  await click(page, 'Option1_6');  // thick blue
  await drag(page, [100, 400], [200, 400]);
  assert.deepEqual(await inkAt(page, 150, 401), [0, 0, 255], 'thick blue');
  await click(page, 'Option1_7');  // thick eraser
  await drag(page, [100, 400], [200, 400]);
  assert.deepEqual(await inkAt(page, 150, 400), [255, 255, 255], 'erased');
  assert.deepEqual(await inkAt(page, 150, 300), [255, 0, 0], 'the other stroke stays');
  await clickSurface(page, 50, 50, {button: 'right'});
  assert.deepEqual(await inkAt(page, 150, 300), [255, 255, 255], 'cleared');
  assert.deepEqual(page.errors, []);
});

test('five straight lines fill the slots and turn the tool off', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command5');
  let c = await controls(page);
  assert.equal(c.commands[4].bold, true, '直線 in bold');
  await click(page, 'Option2_2');  // blue
  for (let i = 0; i < 5; ++i) {
    await drag(page, [100 + 40 * i, 100], [140 + 40 * i, 500]);
  }
  c = await controls(page);
  assert.deepEqual(c.checks.map((b) => b.ticked), [true, true, true, true, true]);
  assert.equal(c.commands[4].bold, false, 'the tool is off');
  assert.equal(field(await state(page), 'state.lineToolOn'), '0');
  assert.deepEqual(await inkAt(page, 120, 300), [0, 0, 255], 'the first line, in blue');
  // Unticking a box takes its line away.
  await click(page, 'Check1_0');
  assert.deepEqual(await inkAt(page, 120, 300), [255, 255, 255]);
  assert.deepEqual(page.errors, []);
});

test('a right press while the pen is held clears, as on the desktop', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command3');
  const [x0, y0] = await surfaceToScreen(page, 100, 300);
  const [x1, y1] = await surfaceToScreen(page, 200, 300);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, {steps: 5});
  assert.deepEqual(await inkAt(page, 150, 300), [255, 0, 0]);
  await page.mouse.down({button: 'right'});
  assert.deepEqual(await inkAt(page, 150, 300), [255, 255, 255], 'cleared');
  await page.mouse.up({button: 'right'});
  await page.mouse.up();
  assert.equal(field(await state(page), 'state.penDown'), '0');
  assert.deepEqual(page.errors, []);
});

// A caption's weight as the page draws it: the computed weight, and how much ink its pixels
// hold inside the button's border.
async function drawnCaption(page, id) {
  const {weight, region} = await page.evaluate((id) => {
    const b = document.getElementById(id);
    const r = b.getBoundingClientRect();
    return {weight: Number(getComputedStyle(b).fontWeight),
      region: {x: Math.ceil(r.left + 3), y: Math.ceil(r.top + 3), width: Math.floor(r.width - 6), height: Math.floor(r.height - 6)}};
  }, id);
  const p = await pixelsIn(page, region);
  let ink = 0;
  for (let y = 0; y < p.height; ++y) {
    for (let x = 0; x < p.width; ++x) ink += 255 - Math.min(...p.at(x, y));
  }
  return {weight, ink};
}

test('メモ and 直線 are drawn bold while their tool is on, regular when it is off', async () => {
  const page = await openWorksheet(env);
  for (const id of ['Command3', 'Command5']) {
    const regular = await drawnCaption(page, id);
    assert.equal(regular.weight, 400, `${id} off`);
    await click(page, id);
    const bold = await drawnCaption(page, id);
    assert.ok(bold.weight >= 700, `${id} on: weight ${bold.weight}`);
    assert.ok(bold.ink > regular.ink * 1.15, `${id} on: ink ${bold.ink} against ${regular.ink}`);
    await click(page, id);
    assert.deepEqual(await drawnCaption(page, id), regular, `${id} off again`);
  }
  assert.deepEqual(page.errors, []);
});
