// A tablet held upright: in a viewport taller than wide the controls stand at their upright
// places around a surface across the width, large enough to work on, every one of them on the
// screen and the pointer exact; wider viewports and the printed sheet keep the design's places.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, centreOf, surfaceToScreen, state, field, DESIGN} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const num = (dump, name) => {
  const [, sign, int, frac = '', exp] = field(dump, name).match(/^(-?)0x([0-9a-f])(?:\.([0-9a-f]+))?p([-+]\d+)$/);
  return (sign ? -1 : 1) * (parseInt(int + frac, 16) / 16 ** frac.length) * 2 ** Number(exp);
};

// Every control's rectangle on the screen, those hidden now shown for a moment, and the
// places of the rows, relative to the window's corner and unscaled.
const placed = (page) => page.evaluate(() => {
  const {layout} = window.worksheetPage;
  const rows = [...layout.commands, ...layout.options, ...layout.checks, ...layout.labels,
    {name: 'gamen', ...layout.gamen}];
  const hidden = [...document.querySelectorAll('#Form1 > [hidden]')];
  for (const e of hidden) e.hidden = false;
  const form = document.getElementById('Form1');
  const shown = rows.map((row) => {
    const e = document.getElementById(row.name);
    const r = e.getBoundingClientRect();
    if (e.classList.contains('label')) e.textContent ||= '　';
    return {row, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
      x: e.offsetLeft, y: e.offsetTop, width: e.offsetWidth, height: e.offsetHeight};
  });
  for (const e of hidden) e.hidden = true;
  return {shown, upright: form.classList.contains('upright'), viewport: [innerWidth, innerHeight]};
});

for (const [width, height] of [[768, 1024], [810, 1080]]) {
  test(`held upright at ${width} × ${height}: the surface across the width, every control on the screen, the pointer exact`, async () => {
    const page = await openWorksheet(env, {width, height, touch: true});
    const {shown, upright} = await placed(page);
    assert.ok(upright);
    const surface = shown.find((s) => s.row.name === 'gamen');
    const scale = (surface.right - surface.left) / 1094;
    assert.ok(scale >= 0.68, `the surface at ${scale} of its design width`);
    for (const s of shown) {
      assert.deepEqual([s.x, s.y], [s.row.upright.x, s.row.upright.y], `${s.row.name} at its upright place`);
      assert.ok(s.left >= 0 && s.top >= 0 && s.right <= width + 0.5 && s.bottom <= height + 0.5,
        `${s.row.name} on the screen: ${JSON.stringify(s)}`);
      if (s === surface) continue;
      const apart = s.right <= surface.left || s.left >= surface.right || s.bottom <= surface.top || s.top >= surface.bottom;
      assert.ok(apart, `${s.row.name} beside the surface, not on it`);
    }
    // A tap at a point of the screen puts P at the surface's pixel under it: the screen point
    // is whole CSS pixels, which every engine delivers as they are.
    await page.touchscreen.tap(...(await centreOf(page, 'Command4')));
    const [sx, sy] = (await surfaceToScreen(page, 612.25, 401.5)).map(Math.round);
    const expected = [(sx - surface.left) / scale, (sy - surface.top) / scale];
    await page.touchscreen.tap(sx, sy);
    const dump = await state(page);
    assert.equal(field(dump, 'state.stage'), '2');
    const p = [num(dump, 'state.ptPX'), num(dump, 'state.ptPY')];
    assert.ok(p.every((v, i) => Math.abs(v - expected[i]) < 0.01), `P at (${p}) for a tap at (${expected})`);
    assert.deepEqual(page.errors, []);
  });
}

test('a landscape viewport and the printed sheet keep the design\'s places', async () => {
  const cases = [
    {width: 1024, height: 768, print: false},
    {width: DESIGN.width, height: DESIGN.height, print: false},
    {width: 768, height: 1024, print: true},
  ];
  for (const {width, height, print} of cases) {
    const page = await openWorksheet(env, {width, height});
    if (print) await page.emulateMediaType('print');
    const {shown} = await placed(page);
    for (const s of shown) {
      assert.deepEqual([s.x, s.y], [s.row.x, s.row.y], `${s.row.name} at ${width} × ${height}${print ? ' on paper' : ''}`);
    }
    const form = await page.evaluate(() => [document.getElementById('Form1').offsetWidth, document.getElementById('Form1').offsetHeight]);
    assert.deepEqual(form, [DESIGN.width, DESIGN.height]);
    await page.close();
  }
});
