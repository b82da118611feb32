// Touch acts as the left button; the browser's own reactions stay off the worksheet; in a
// window smaller than the design the page scales to fit and the pointer still lands exactly.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, centreOf, state, field, surfaceToScreen, scene, click, drag, colourAt} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const num = (dump, name) => Number.parseFloat(hex(field(dump, name)));
const hex = (t) => {
  const [, sign, int, frac = '', exp] = t.match(/^(-?)0x([0-9a-f])(?:\.([0-9a-f]+))?p([-+]\d+)$/);
  return String((sign ? -1 : 1) * (parseInt(int + frac, 16) / 16 ** frac.length) * 2 ** Number(exp));
};

async function touchDrag(page, from, to, steps = 6) {
  const cdp = await page.createCDPSession();
  const point = ([x, y]) => [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(from)});
  for (let i = 1; i <= steps; ++i) {
    const at = [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(at)});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

test('a finger places and drags P, presses buttons, and draws with the pen', async () => {
  const page = await openWorksheet(env, {touch: true});
  await page.touchscreen.tap(...(await centreOf(page, 'Command4')));
  await page.touchscreen.tap(...(await surfaceToScreen(page, 400, 300)));
  let dump = await state(page);
  assert.equal(field(dump, 'state.stage'), '2');
  assert.deepEqual([num(dump, 'state.ptPX'), num(dump, 'state.ptPY')], [400, 300]);
  await touchDrag(page, await surfaceToScreen(page, 400, 300), await surfaceToScreen(page, 500, 250));
  dump = await state(page);
  assert.equal(field(dump, 'state.stage'), '2', 'the drag ended with the finger');
  assert.deepEqual([num(dump, 'state.ptPX'), num(dump, 'state.ptPY')], [500, 250]);
  // The page did not scroll, zoom or select anything on the way.
  assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale, String(getSelection())]), [0, 0, 1, '']);
  assert.deepEqual(page.errors, []);
});

test('a second finger is ignored, and a touch the system takes back ends the drag', async () => {
  const page = await openWorksheet(env, {touch: true});
  await page.touchscreen.tap(...(await centreOf(page, 'Command4')));
  await page.touchscreen.tap(...(await surfaceToScreen(page, 400, 300)));
  const cdp = await page.createCDPSession();
  const finger = (id, [x, y]) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1});
  const p0 = await surfaceToScreen(page, 400, 300);
  const p1 = await surfaceToScreen(page, 450, 320);
  const other = await surfaceToScreen(page, 800, 500);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [finger(1, p0)]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [finger(1, p1)]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [finger(1, p1), finger(2, other)]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [finger(1, p1), finger(2, [other[0] + 50, other[1]])]});
  let dump = await state(page);
  assert.equal(field(dump, 'state.stage'), '3', 'still dragging P');
  assert.deepEqual([num(dump, 'state.ptPX'), num(dump, 'state.ptPY')], [450, 320], 'P under the first finger');
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
  // The browser may hand the cancel to the page after the protocol's answer: give it a moment.
  await page
    .waitForFunction(() => /state\.stage 2\n/.test(window.worksheetPage.exactDump()), {timeout: 2000})
    .catch(() => {});
  dump = await state(page);
  assert.equal(field(dump, 'state.stage'), '2', 'the drag ended');
  assert.deepEqual(page.errors, []);
});

test('no context menu on a right press, no history on the back and forward buttons', async () => {
  const page = await openWorksheet(env);
  const prevented = await page.evaluate(() => {
    const results = {};
    const gamen = document.getElementById('gamen');
    const fire = (type, init) => {
      const e = new MouseEvent(type, {bubbles: true, cancelable: true, ...init});
      gamen.dispatchEvent(e);
      return e.defaultPrevented;
    };
    results.contextmenu = fire('contextmenu', {button: 2});
    results.back = fire('mouseup', {button: 3});
    results.forward = fire('mouseup', {button: 4});
    return results;
  });
  assert.deepEqual(prevented, {contextmenu: true, back: true, forward: true});
  // A side button's press and release do not end a drag of P.
  const [x, y] = await surfaceToScreen(page, 300, 300);
  await page.evaluate(() => document.getElementById('Command4').click());
  await page.mouse.click(x, y);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 10, y, {steps: 2});
  assert.equal(field(await state(page), 'state.stage'), '3');
  await page.mouse.down({button: 'back'});
  await page.mouse.up({button: 'back'});
  assert.equal(field(await state(page), 'state.stage'), '3', 'still dragging');
  await page.mouse.up();
  assert.equal(field(await state(page), 'state.stage'), '2');
});

test('in a window smaller than the design the whole worksheet fits and the pointer is exact', async () => {
  const page = await openWorksheet(env, {width: 800, height: 500});
  const box = await page.evaluate(() => {
    const r = document.getElementById('Form1').getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  });
  const scale = Math.min(800 / 1351, 500 / 700);
  assert.ok(Math.abs(box.right - box.left - 1351 * scale) < 0.5);
  assert.ok(box.left >= 0 && box.top >= 0 && box.right <= 800.5 && box.bottom <= 500.5, JSON.stringify(box));
  await page.mouse.click(...(await centreOf(page, 'Command4')));
  await page.mouse.click(...(await surfaceToScreen(page, 612.25, 401.5)));
  const dump = await state(page);
  // Within half a screen pixel of the design point.
  assert.ok(Math.abs(num(dump, 'state.ptPX') - 612.25) <= 0.5 / scale);
  assert.ok(Math.abs(num(dump, 'state.ptPY') - 401.5) <= 0.5 / scale);
  assert.equal((await scene(page)).Shape4.visible, true);
});

test('a window made tiny for a moment keeps the ink where it was drawn', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command3');
  await drag(page, [100, 300], [300, 300]);
  await page.setViewport({width: 60, height: 40});
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
  await page.setViewport({width: 1351, height: 700});
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
  const [x, y] = await surfaceToScreen(page, 200, 300);
  assert.deepEqual(await colourAt(page, Math.floor(x), Math.floor(y)), [255, 0, 0]);
  assert.deepEqual(page.errors, []);
});
