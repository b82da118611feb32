// The printed sheet, in the engine's own print layout and whatever its print setup: one sheet
// with the worksheet alone on it in the design's layout, filling it, on a landscape sheet where
// the engine takes the page's size (Chromium, Firefox) and turned along a portrait one where it
// keeps its own page setup (WebKit), the figure and the ink as on the screen, "名前：" and the
// name as text. A print the browser starts by itself gives a line for the name instead, and
// only "印刷" keeps the ink as the background.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {openBrowser, openWorksheet, openSheets, click, clickSurface, drag, inkAt, ENGINE} from './support.mjs';
import {sheetPicture} from './sheet.mjs';

const WINDOW = [192, 255, 192];
const DPI = 100;

let env;
let sheets;
before(async () => {
  env = await openBrowser();
  sheets = await openSheets();
});
after(async () => {
  sheets?.close();
  await env?.close();
});

// The sheet: its pages, size and text, and where each design point of the window landed on it
// (found from the window's green box: as designed on a landscape sheet, turned a quarter to the
// right on a portrait one).
function readSheet(file) {
  const info = execFileSync('pdfinfo', [file]).toString();
  const [, w, h] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m).map(Number);
  const picture = sheetPicture(file, DPI);
  const box = picture.boxOf(WINDOW);
  const turned = h > w;
  const k = turned ? (box.bottom - box.top) / 1351 : (box.right - box.left) / 1351;
  const at = (x, y) => (turned ? [box.right - y * k, box.top + x * k] : [box.left + x * k, box.top + y * k]);
  return {
    pages: Number(info.match(/^Pages:\s+(\d+)$/m)[1]),
    landscape: w > h,
    width: picture.width,
    height: picture.height,
    box,
    turned,
    text: execFileSync('pdftotext', ['-layout', file, '-']).toString(),
    // Whether the sheet holds the words, read in either direction (a turned sheet's text comes
    // out of pdftotext character by character, in reverse).
    says: (words) => {
      const all = execFileSync('pdftotext', [file, '-']).toString().replace(/\s+/g, '');
      return all.includes(words) || all.includes([...words].reverse().join(''));
    },
    // The colour printed at the window's design point (x, y).
    colour: (x, y) => picture.at(...at(x, y)),
    // Whether any pixel of the colour lies in the window's design rectangle.
    holds: (colour, [x0, y0, x1, y1]) => {
      for (let y = y0; y <= y1; y += 0.5) {
        for (let x = x0; x <= x1; x += 0.5) {
          const c = picture.at(...at(x, y));
          if (c.every((v, i) => Math.abs(v - colour[i]) <= 40)) return true;
        }
      }
      return false;
    },
  };
}

// The worksheet on one sheet, in its design's proportions, across the sheet's printable width
// (on a turned worksheet, along its printable length). Chromium and Firefox print to the
// sheet's edges, as the page's margin of 0 asks; WebKit keeps its own page setup's margins.
function assertOneSheetAcross(sheet) {
  assert.equal(sheet.pages, 1);
  const {box} = sheet;
  const [long, short] = sheet.turned ? [box.bottom - box.top, box.right - box.left] : [box.right - box.left, box.bottom - box.top];
  assert.ok(Math.abs(long / short - 1351 / 700) < 0.02, `the design's proportions, not ${long} x ${short}`);
  const filled = ENGINE === 'webkit' ? 0.9 : 0.99;
  const length = sheet.turned ? sheet.height : sheet.width;
  assert.ok(long >= filled * length, `along the sheet: ${long} of ${length}`);
}

// A thick blue stroke of the memo pen, which stays on.
async function drawInk(page) {
  await click(page, 'Command3');
  await click(page, 'Option1_6');  // thick blue
  await drag(page, [100, 500], [300, 500]);
  assert.deepEqual(await inkAt(page, 200, 500), [0, 0, 255]);
}

// The ink, then the circle with P.
async function drawFigureAndInk(page) {
  await drawInk(page);
  await click(page, 'Command3');
  await click(page, 'Command4');
  await clickSurface(page, 450, 330);
}

// The surface's design point (x, y) in the window's coordinates.
const onSurface = (x, y) => [248 + x, 56 + y];

// The print setups a pupil may find: the engine's own (portrait) and a landscape one; in
// Chromium also a dialog that lays the page out on the setup's paper, not the page's size.
const SETUPS = [
  ['the default portrait setup', {}],
  ['a landscape setup', {landscape: true}],
  ...(ENGINE === 'chromium' ? [['the setup\'s portrait paper', {cssPageSize: false}]] : []),
];
// Only WebKit prints on the sheet of its own setup.
const landscapeSheet = (setup) => ENGINE !== 'webkit' || setup.landscape === true;

test('"印刷" prints one sheet whatever the setup: the worksheet filling it, the figure, the ink and the name', async () => {
  const page = await openWorksheet(env);
  await drawFigureAndInk(page);
  for (const [what, setup] of SETUPS) {
    const sheet = readSheet(await sheets.byPrintButton(page, '佐藤はなこ', setup));
    // (On a portrait sheet the points are looked for on a worksheet turned along it.)
    assert.equal(sheet.landscape, landscapeSheet(setup), `${what}: the sheet's orientation`);
    assertOneSheetAcross(sheet);
    assert.match(sheet.text, /名前：佐藤はなこ/);
    assert.ok(sheet.says('円周角の定理を使った証明'), sheet.text);
    assert.doesNotMatch(sheet.text, /ワークシートを終了しました|キャンセル/, 'nothing else of the page');
    // White where nothing is drawn (not the black of a canvas the engine cannot print).
    for (const [x, y] of [[20, 100], [20, 600], [1070, 20], [1070, 600], [550, 320], [200, 200]]) {
      assert.deepEqual(sheet.colour(...onSurface(x, y)), [255, 255, 255], `${what}: surface (${x}, ${y})`);
    }
    // The circle's ring at its leftmost point (275, 325), P's red marker, the blue stroke.
    assert.ok(sheet.holds([0, 0, 0], [...onSurface(273, 323), ...onSurface(277, 327)]), `${what}: the circle`);
    assert.ok(sheet.holds([255, 0, 0], [...onSurface(448, 328), ...onSurface(452, 332)]), `${what}: P`);
    assert.ok(sheet.holds([0, 0, 255], [...onSurface(198, 498), ...onSurface(202, 502)]), `${what}: the ink`);
  }
  assert.deepEqual(page.errors, []);
});

test('a print the browser starts by itself: a line for the name, or the name "印刷" gave', async () => {
  const page = await openWorksheet(env);
  await drawInk(page);
  let sheet = readSheet(await sheets.byBrowser(page));
  assertOneSheetAcross(sheet);
  assert.match(sheet.text, /名前：\s*$/m, '"名前：" and nothing after it');
  // The line to write on, after "名前：" (the name label stands at the surface's (8, 8)).
  assert.ok(sheet.holds([0, 0, 0], [...onSurface(120, 12), ...onSurface(240, 32)]), 'the line for the name');
  assert.ok(sheet.holds([0, 0, 255], [...onSurface(198, 498), ...onSurface(202, 502)]), 'the ink');
  // Only "印刷" keeps the ink as the background: the right button still clears it all.
  await clickSurface(page, 600, 600, {button: 'right'});
  assert.deepEqual(await inkAt(page, 200, 500), [255, 255, 255]);

  await drag(page, [100, 550], [300, 550]);
  await sheets.byPrintButton(page, 'たなか');
  sheet = readSheet(await sheets.byBrowser(page));
  assertOneSheetAcross(sheet);
  assert.match(sheet.text, /名前：たなか/);
  assert.ok(!sheet.holds([0, 0, 0], [...onSurface(150, 12), ...onSurface(240, 32)]), 'no line beside the name');
  await clickSurface(page, 600, 600, {button: 'right'});
  assert.deepEqual(await inkAt(page, 200, 550), [0, 0, 255], 'kept as the background by "印刷"');
  assert.deepEqual(page.errors, []);
});

import {pixelsIn} from './support.mjs';

// How much ink some samples of a picture hold: each counts by how far its colour lies from the
// paper's (the commonest colour) toward the farthest colour; faint shades (a button's gradient)
// count nothing.
function inkOf(colours) {
  const counts = new Map();
  for (const c of colours) counts.set(String(c), (counts.get(String(c)) ?? 0) + 1);
  const commonest = [...counts].reduce((a, b) => (b[1] > a[1] ? b : a))[0];
  const paper = colours.find((c) => String(c) === commonest);
  const distances = colours.map((c) => Math.max(...c.map((v, i) => Math.abs(v - paper[i]))));
  const farthest = Math.max(...distances);
  if (farthest === 0) return 0;
  const faint = 0.15 * farthest;
  return distances.reduce((sum, d) => sum + Math.min(1, Math.max(0, (d - faint) / (farthest - faint))), 0);
}

// The ink of the window's design box on the sheet, in design pixels' worth.
function sheetInk(sheet, [x0, y0, x1, y1]) {
  const colours = [];
  for (let y = y0; y < y1; y += 0.5) {
    for (let x = x0; x < x1; x += 0.5) colours.push(sheet.colour(x, y));
  }
  return inkOf(colours) / 4;
}

// The ink of the window's design box on the screen, where the window fills a viewport of the
// design's size.
async function screenInk(page, [x0, y0, x1, y1]) {
  const shown = await pixelsIn(page, {x: x0, y: y0, width: x1 - x0, height: y1 - y0});
  const colours = [];
  for (let y = 0; y < shown.height; ++y) {
    for (let x = 0; x < shown.width; ++x) colours.push(shown.at(x, y));
  }
  return inkOf(colours);
}

// The ink of a text drawn regular in the font, black on white, on a canvas of the page.
async function regularInk(page, text, font) {
  const colours = await page.evaluate(async (text, font) => {
    await document.fonts.load(font, text);
    const c = document.createElement('canvas');
    const ctx = c.getContext('2d');
    ctx.font = font;
    [c.width, c.height] = [Math.ceil(ctx.measureText(text).width) + 40, 80];
    ctx.font = font;  // a canvas given a size starts afresh
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, c.width, c.height);
    ctx.fillStyle = '#000';
    ctx.fillText(text, 20, 50);
    const data = ctx.getImageData(0, 0, c.width, c.height).data;
    const colours = [];
    for (let i = 0; i < data.length; i += 4) colours.push([data[i], data[i + 1], data[i + 2]]);
    return colours;
  }, text, font);
  return inkOf(colours);
}

// The texts that are bold on the screen (the title, the caption of the tool that is on, the
// point labels the surface draws) are as bold on the sheet, and the captions still text.
test('the bold of the screen is bold on the sheet', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command4');
  await clickSurface(page, 450, 330);
  await click(page, 'Command3');
  const {width, height} = await page.evaluate(() => {
    const t = document.getElementById('Label1');
    return {width: t.offsetWidth, height: t.offsetHeight};
  });
  // In the window's design pixels, within the paper behind each text; P's label stands below
  // and left of P.
  const cases = [
    {what: 'title', text: '円周角の定理を使った証明', face: '"Worksheet Gothic"', size: 32, box: [17, 9, 15 + width, 7 + height]},
    {what: 'caption', text: 'メモ', face: '"Worksheet Gothic"', size: 16, box: [836, 12, 885, 37]},
    {what: 'point label', face: '"Worksheet Mincho"', size: 29, text: 'Ｐ', box: [...onSurface(445, 345), ...onSurface(476, 376)]},
  ];
  const shown = [];
  for (const c of cases) shown.push(await screenInk(page, c.box));
  const sheet = readSheet(await sheets.byPrintButton(page, '花子'));
  for (const [i, c] of cases.entries()) {
    const [onSheet, regular] = [sheetInk(sheet, c.box), await regularInk(page, c.text, `${c.size}px ${c.face}`)];
    const figures = `${c.what}: ${onSheet.toFixed(0)} on the sheet, ${shown[i].toFixed(0)} on the screen, ${regular.toFixed(0)} regular`;
    assert.ok(onSheet > 1.25 * regular, `regular on the sheet: ${figures}`);
    assert.ok(onSheet > 0.85 * shown[i], `lighter on the sheet than on the screen: ${figures}`);
  }
  assert.ok(sheet.says('円周角の定理を使った証明'), sheet.text);
  assert.ok(sheet.says('メモ'), sheet.text);
  assert.deepEqual(page.errors, []);
});
