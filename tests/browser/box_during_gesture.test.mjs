// A box that opens while the mouse button is held on the surface, with real pointer events: the
// gesture ends where the pointer was last seen before the box, the release while the box is
// open changes nothing, and the pen then draws only with the button held.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, drag, state, surfaceToScreen} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

// A number of the exact dump, printed as a C hexadecimal float ("%a").
function hexFloat(text) {
  const m = /^(-?)0x([0-9a-f]+)(?:\.([0-9a-f]*))?p([+-]\d+)$/i.exec(text);
  assert.ok(m, `not a hexadecimal float: ${text}`);
  const fraction = m[3] ?? '';
  const mantissa = parseInt(m[2] + fraction, 16) / 16 ** fraction.length;
  return (m[1] ? -1 : 1) * mantissa * 2 ** Number(m[4]);
}

// The ink's strokes, background first, each as its points in surface pixels.
function strokesOf(dump) {
  return dump.split('\n')
    .filter((l) => /^ink\.(background|sinceClear)\(\d+\) /.test(l))
    .map((l) => l.split(' ').slice(3).map((p) => p.split(',').map(hexFloat)));
}

const near = (point, [x, y], what) =>
  assert.ok(Math.abs(point[0] - x) < 0.5 && Math.abs(point[1] - y) < 0.5,
    `${what}: ${point} is not at ${x},${y}`);

async function moveOnSurface(page, x, y, steps = 1) {
  const [sx, sy] = await surfaceToScreen(page, x, y);
  await page.mouse.move(sx, sy, {steps});
}

test('Ctrl+P during a stroke ends it; the release in the box and the hovering pen draw nothing', async () => {
  const page = await openWorksheet(env);
  // The browser's print dialog cannot be answered headless: count the calls instead.
  await page.evaluate(() => {
    window.prints = 0;
    window.print = () => {
      window.prints += 1;
    };
  });
  await click(page, 'Command3');  // メモ
  await moveOnSurface(page, 200, 150);
  await page.mouse.down();
  await moveOnSurface(page, 400, 260, 10);
  await page.keyboard.down('Control');
  await page.keyboard.press('p');
  await page.keyboard.up('Control');
  await page.waitForSelector('#inputBox[open]');
  // Let go over another place of the surface while the box holds the input.
  await moveOnSurface(page, 450, 300, 4);
  await page.mouse.up();
  await page.keyboard.type('hanako');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.prints === 1);
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  // The print's handler has returned once the core answers again.
  await page.waitForFunction(() => {
    try {
      return window.worksheetPage.exactDump() !== '';
    } catch {
      return false;
    }
  });

  const strokes = strokesOf(await state(page));
  assert.equal(strokes.length, 1, 'the stroke before the box, alone');
  near(strokes[0][0], [200, 150], 'its first point');
  near(strokes[0].at(-1), [400, 260], 'its last point, where the pointer was before the box');

  // The pen hovers over the surface with no button held.
  await moveOnSurface(page, 500, 400);
  await moveOnSurface(page, 900, 560, 16);
  await moveOnSurface(page, 600, 300, 8);
  assert.deepEqual(strokesOf(await state(page)), strokes, 'the hovering pen drew nothing');

  // The next stroke is the pupil's, pressed and released as any other.
  await drag(page, [300, 450], [500, 500]);
  await moveOnSurface(page, 700, 200, 8);
  const after = strokesOf(await state(page));
  assert.equal(after.length, 2);
  assert.deepEqual(after[0], strokes[0]);
  near(after[1][0], [300, 450], 'the next stroke\'s first point');
  near(after[1].at(-1), [500, 500], 'the next stroke\'s last point');
  assert.deepEqual(page.errors, []);
});
