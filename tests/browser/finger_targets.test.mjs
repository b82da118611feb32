// Targets for a finger or a pen: a tap beside a small control still reaches it, the nearer of
// two wins, the surface keeps every tap on it, and a mouse works as before.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, centreOf, controls, state, field, click} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

// The rectangle of an element on the screen, in CSS pixels.
const rectOf = (page, selector) => page.evaluate((selector) => {
  const r = document.querySelector(selector).getBoundingClientRect();
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2};
}, selector);
const selected = async (page) => {
  const {layout} = await page.evaluate(() => ({layout: window.worksheetPage.layout}));
  const i = (await controls(page)).options.findIndex((o) => o.selected);
  return layout.options[i].name;
};
const nameBoxOpen = (page) => page.evaluate(() => document.getElementById('inputBox').open);
const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));

test('a tap within 10 CSS pixels of an indicator or on a caption takes the option button or check box', async () => {
  // Held landscape, a tablet's 1024 × 768: the indicators are 10.6 CSS pixels across.
  const page = await openWorksheet(env, {width: 1024, height: 768, touch: true});
  await page.touchscreen.tap(...(await centreOf(page, 'Command3')));  // the pens usable
  const thin = await rectOf(page, '#Option1_1_input');
  await page.touchscreen.tap(thin.x, thin.bottom + 9);  // below the thin green pen's indicator
  assert.equal(await selected(page), 'Option1_1');
  const eraser = await rectOf(page, '#Option1_3 .caption');
  await page.touchscreen.tap(eraser.right - 2, eraser.y);  // the end of "消しゴム"
  assert.equal(await selected(page), 'Option1_3');
  const box = await rectOf(page, '#Check1_2_input');
  await page.touchscreen.tap(box.x, box.bottom + 8);
  assert.equal((await controls(page)).checks[2].ticked, true, 'a check box below its indicator');
  // Farther off, nothing.
  await page.touchscreen.tap(thin.x, thin.bottom + 12);
  assert.equal(await selected(page), 'Option1_3');
  assert.deepEqual(page.errors, []);
});

test('where two targets overlap, the nearer indicator wins', async () => {
  // Held upright at 768 × 1024: the check boxes' indicators stand 22 CSS pixels apart, so the
  // 10 pixels around each overlap between them.
  const page = await openWorksheet(env, {width: 768, height: 1024, touch: true});
  const first = await rectOf(page, '#Check1_0_input');
  const second = await rectOf(page, '#Check1_1_input');
  const middle = (first.x + second.x) / 2;
  assert.ok(middle - first.right <= 10 && second.left - middle <= 10, 'the targets overlap');
  await page.touchscreen.tap(middle - 2, first.y);
  await page.touchscreen.tap(middle + 2, second.y);
  await page.touchscreen.tap(middle + 3, second.y);
  assert.deepEqual((await controls(page)).checks.map((b) => b.ticked), [true, false, false, false, false]);
  assert.deepEqual(page.errors, []);
});

test('a push button takes taps within 44 × 44 CSS pixels, where nothing else is nearer', async () => {
  const page = await openWorksheet(env, {width: 1024, height: 768, touch: true});
  // "印刷" is 19 CSS pixels high here: a tap 10 pixels above it still prints.
  const print = await rectOf(page, '#Command6');
  assert.ok(print.bottom - print.top < 34);
  await page.touchscreen.tap(print.x, print.top - 10 + 0.5);
  await settle(page);
  assert.equal(await nameBoxOpen(page), true, 'the name box of 印刷');
  await page.keyboard.press('Escape');
  await settle(page);
  // ① in step 1: a tap on the surface right beside it is the surface's, and places P.
  await page.touchscreen.tap(...(await centreOf(page, 'Command4')));
  const step = await rectOf(page, '#Command4');
  const surface = await rectOf(page, '#gamen');
  await page.touchscreen.tap(surface.left + 1, step.y);
  assert.equal(field(await state(page), 'state.stage'), '2', 'P placed, not ① pressed again');
  // Between ① and the surface, the one nearer.
  await click(page, 'Command1');  // the initial screen
  await page.touchscreen.tap(step.right + 2, step.y);
  assert.equal(field(await state(page), 'state.stage'), '1', '① pressed from beside it');
  assert.deepEqual(page.errors, []);

  // Held upright, "印刷" stands 10 CSS pixels above the surface: a tap below it prints where
  // it is nearer than the surface, and never on the surface.
  const upright = await openWorksheet(env, {width: 768, height: 1024, touch: true});
  const below = await rectOf(upright, '#Command6');
  const top = (await rectOf(upright, '#gamen')).top;
  assert.ok(top - below.bottom > 9 && top - below.bottom < 12, `${top - below.bottom} CSS pixels`);
  for (const [y, prints] of [[below.bottom + 3, true], [top - 3, false], [top + 1, false]]) {
    await upright.touchscreen.tap(below.x, y);
    await settle(upright);
    assert.equal(await nameBoxOpen(upright), prints, `a tap ${y - below.bottom} CSS pixels below 印刷`);
    if (prints) await upright.keyboard.press('Escape');
    await settle(upright);
  }
  assert.deepEqual(upright.errors, []);
});

test('a mouse takes only what it is on; a greyed control takes no tap', async () => {
  const page = await openWorksheet(env, {width: 1024, height: 768, touch: true});
  const thin = await rectOf(page, '#Option1_1_input');
  await page.touchscreen.tap(thin.x, thin.bottom + 5);  // the pens greyed
  assert.equal(await selected(page), 'Option2_0');
  await click(page, 'Command3');
  await page.mouse.click(thin.x, thin.bottom + 5);
  assert.equal(await selected(page), 'Option1_0', 'the mouse beside a pen button');
  const print = await rectOf(page, '#Command6');
  await page.mouse.click(print.x, print.top - 8);
  await settle(page);
  assert.equal(await nameBoxOpen(page), false, 'the mouse above 印刷');
  assert.deepEqual(page.errors, []);
});

// Puppeteer gives no pen of its own; Chromium's protocol does.
test('a pen reaches a control beside its tip as a finger does', async (t) => {
  const page = await openWorksheet(env, {width: 1024, height: 768, touch: true});
  let cdp;
  try {
    cdp = await page.createCDPSession();
  } catch {
    t.skip('this engine\'s driver has no pen');
    return;
  }
  await click(page, 'Command3');
  const thin = await rectOf(page, '#Option1_2_input');
  const pen = (type, extra = {}) => cdp.send('Input.dispatchMouseEvent',
    {type, x: thin.x, y: thin.bottom + 8, button: 'left', clickCount: 1, pointerType: 'pen', ...extra});
  await pen('mouseMoved', {button: 'none'});
  await pen('mousePressed');
  await pen('mouseReleased');
  assert.equal(await selected(page), 'Option1_2');
  assert.deepEqual(page.errors, []);
});
