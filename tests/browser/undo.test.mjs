// Ctrl+Z undoes and Ctrl+Y or Ctrl+Shift+Z redo the pupil's actions, the ink on the canvas
// with them; while the name box is open its field keeps the keys.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, clickSurface, drag, colourAt, scene, state, field, surfaceToScreen, inkAt} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

async function keys(page, ...combo) {
  for (const k of combo) await page.keyboard.down(k);
  for (const k of combo.reverse()) await page.keyboard.up(k);
}

test('a stroke and a clear undone and redone, on the canvas', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command3');
  await drag(page, [100, 300], [200, 300]);
  const red = [255, 0, 0];
  const white = [255, 255, 255];
  assert.deepEqual(await inkAt(page, 150, 300), red);
  await keys(page, 'Control', 'z');
  assert.deepEqual(await inkAt(page, 150, 300), white, 'the stroke undone');
  await keys(page, 'Control', 'y');
  assert.deepEqual(await inkAt(page, 150, 300), red, 'redone with Ctrl+Y');
  await clickSurface(page, 50, 50, {button: 'right'});
  assert.deepEqual(await inkAt(page, 150, 300), white, 'cleared');
  await keys(page, 'Control', 'z');
  assert.deepEqual(await inkAt(page, 150, 300), red, 'the clear undone');
  await keys(page, 'Control', 'Shift', 'z');
  assert.deepEqual(await inkAt(page, 150, 300), white, 'redone with Ctrl+Shift+Z');
  assert.deepEqual(page.errors, []);
});

test('placing P undone and redone', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command4');
  await clickSurface(page, 400, 300);
  assert.equal((await scene(page)).Shape4.visible, true);
  await keys(page, 'Control', 'z');
  assert.equal((await scene(page)).Shape4.visible, false);
  assert.equal(field(await state(page), 'state.stage'), '1');
  await keys(page, 'Control', 'y');
  assert.equal((await scene(page)).Shape4.visible, true);
  assert.equal(field(await state(page), 'state.stage'), '2');
});

test('in the name box, Ctrl+Z is the field\'s', async () => {
  const page = await openWorksheet(env);
  await page.evaluate(() => {
    window.print = () => {};
  });
  await click(page, 'Command4');
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  await page.keyboard.type('abc');
  await keys(page, 'Control', 'z');
  assert.notEqual(await page.$eval('#inputBoxText', (f) => f.value), 'abc', 'the typing undone');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  assert.equal(field(await state(page), 'state.stage'), '1', 'the worksheet untouched');
  await keys(page, 'Control', 'z');
  assert.equal(field(await state(page), 'state.stage'), '0', '① undone once the box is closed');
  assert.deepEqual(page.errors, []);
});
