// The page on the screens of school devices, in the engine the suite runs in: a PC's window, an
// iPad held either way, a Chromebook or tablet upright. Whatever arrangement the page shows, every
// control stands inside the screen, a press lands exactly where the surface is shown, and the
// window, the surface and the highlighted step keep their colours; at the design's size these
// are the desktop program's own, as its picture of the initial screen shows them.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, colourAt, state, field, pictureColours} from './support.mjs';

const SCREENS = [[1351, 700], [1024, 768], [768, 1024], [810, 1080]];
const WINDOW = [192, 255, 192];
const HIGHLIGHT = [255, 255, 128];

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const hex = (t) => {
  const [, sign, int, frac = '', exp] = t.match(/^(-?)0x([0-9a-f])(?:\.([0-9a-f]+))?p([-+]\d+)$/);
  return (sign ? -1 : 1) * (parseInt(int + frac, 16) / 16 ** frac.length) * 2 ** Number(exp);
};

// Every control that the page shows, with the rectangle it is shown in.
const shownControls = (page) =>
  page.evaluate(() => {
    const {layout} = window.worksheetPage;
    const names = [...layout.commands, ...layout.options, ...layout.checks, ...layout.labels].map((r) => r.name);
    return [...names, 'gamen'].flatMap((name) => {
      const e = document.getElementById(name);
      if (e.hidden || getComputedStyle(e).display === 'none' || e.textContent === '' && name.startsWith('Label')) return [];
      const r = e.getBoundingClientRect();
      return [{name, left: r.left, top: r.top, right: r.right, bottom: r.bottom}];
    });
  });

// A point of the screen where the window itself shows, no control.
const windowPoint = (page) =>
  page.evaluate(() => {
    const form = document.getElementById('Form1');
    const r = form.getBoundingClientRect();
    for (let y = r.top + 4; y < r.bottom; y += 7) {
      for (let x = r.left + 4; x < r.right; x += 7) {
        if (document.elementFromPoint(x, y) === form) return [Math.floor(x), Math.floor(y)];
      }
    }
    return null;
  });

for (const [width, height] of SCREENS) {
  test(`${width} x ${height}: every control inside the screen, a press exact, the colours`, async () => {
    const page = await openWorksheet(env, {width, height});
    const shown = await shownControls(page);
    assert.ok(shown.length >= 30, `${shown.length} controls shown`);
    for (const c of shown) {
      const inside = c.left >= -0.5 && c.top >= -0.5 && c.right <= width + 0.5 && c.bottom <= height + 0.5;
      assert.ok(inside && c.right > c.left && c.bottom > c.top, `${c.name} at ${JSON.stringify(c)}`);
    }

    const surface = shown.find((c) => c.name === 'gamen');
    const [sx, sy] = [Math.floor(surface.left + (surface.right - surface.left) * 0.02), Math.floor(surface.bottom - 3)];
    assert.deepEqual(await colourAt(page, sx, sy), [255, 255, 255], 'the surface');
    const w = await windowPoint(page);
    assert.ok(w, 'the window shows somewhere');
    assert.deepEqual(await colourAt(page, ...w), WINDOW, `the window at ${w}`);
    const step = shown.find((c) => c.name === 'Command4');
    assert.deepEqual(await colourAt(page, Math.ceil(step.left + 3), Math.ceil(step.top + 3)), HIGHLIGHT, 'step ① highlighted');

    // ① then a press at whole screen pixels (as every driver can give them): P where it was.
    await page.mouse.click((step.left + step.right) / 2, (step.top + step.bottom) / 2);
    const press = [Math.round(surface.left + (surface.right - surface.left) * 0.61), Math.round(surface.top + (surface.bottom - surface.top) * 0.37)];
    await page.mouse.click(...press);
    const dump = await state(page);
    assert.equal(field(dump, 'state.stage'), '2');
    const expected = [((press[0] - surface.left) * 1094) / (surface.right - surface.left), ((press[1] - surface.top) * 638) / (surface.bottom - surface.top)];
    const p = [hex(field(dump, 'state.ptPX')), hex(field(dump, 'state.ptPY'))];
    assert.ok(Math.abs(p[0] - expected[0]) < 0.01 && Math.abs(p[1] - expected[1]) < 0.01, `P at ${p}, pressed at ${expected}`);
    // Drawn there too (a few screen pixels wide on a small screen, so its edge may be smoothed).
    const [r, g, b] = await colourAt(page, ...press);
    assert.ok(r > 220 && g < 60 && b < 60, `P's red marker under the pointer, not ${[r, g, b]}`);
    assert.deepEqual(page.errors, []);
  });
}

// The desktop program's picture of its initial screen, read by the page's own engine.
const desktopColours = (page, points) =>
  pictureColours(page, new URL('../../data/screenshots/initial-screen.png', import.meta.url), points);

async function compareWithDesktop(page, cases) {
  const wanted = await desktopColours(page, cases.map(([, point]) => point));
  const differ = [];
  for (const [i, [what, [x, y]]] of cases.entries()) {
    const shown = await colourAt(page, x, y);
    if (shown.join() !== wanted[i].join()) differ.push(`${what} at (${x}, ${y}): ${shown} for the desktop's ${wanted[i]}`);
  }
  assert.deepEqual(differ, []);
}

test('the window, the title, the surface and the highlighted step as in the desktop picture', async () => {
  const page = await openWorksheet(env);
  await compareWithDesktop(page, [
    ['window', [240, 600]],
    ['window between the tools', [900, 40]],
    ['title background', [18, 10]],
    ['surface', [268, 656]],
    ['surface', [1300, 80]],
    ['step ① highlighted', [19, 115]],
  ]);
});
