// The controls in the desktop program's colours whatever the engine's own look: faces,
// borders, indicators and selection marks against the desktop's pictures, every text legible
// on its face, greyed texts as the desktop greys them; Return on a focused option button or
// check box clicks it, as on the desktop.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, controls, pixelsIn, pictureColours, contrast, desktopPicture} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const near = (a, b, tolerance = 3) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
// The rim of a selection mark is smoothed a little differently by each painter.
const rimTolerance = 12;
async function shownColours(page, points) {
  const colours = [];
  for (const [x, y] of points) colours.push((await pixelsIn(page, {x, y, width: 1, height: 1})).at(0, 0));
  return colours;
}

test('faces, borders, indicators and marks in the colours of the desktop\'s pictures', async () => {
  // Points of the window where the desktop's picture shows a control's face, border or mark
  // (not text, which each engine draws its own way).
  const screens = [
    {picture: 'initial-screen.png', setUp: async () => {}, points: {
      '初期画面 border': [448, 24], '初期画面 face, top': [488, 12], '初期画面 face, bottom': [488, 36],
      '終了 face': [1300, 38], '印刷 face': [1180, 30],
      '① border': [16, 128], '② face, greyed': [20, 240], '② border': [16, 232],
      '赤 line colour, greyed: indicator': [643, 12], '… its selection mark': [647, 16],
      '… the mark\'s rim': [646, 13, rimTolerance],
      'thin red pen, greyed: indicator': [931, 31], 'thick red pen: indicator': [933, 15],
      'check box 1: inside': [645, 31], 'check box 1: border': [640, 31], 'check box 1: top': [645, 26],
    }},
    {picture: 'secants-memo-lines.png', setUp: async (page) => {
      await click(page, 'Command5');
      await click(page, 'Option2_1');
    }, points: {
      '赤 line colour: indicator': [643, 12], '緑 line colour: indicator': [684, 12],
      '… its selection mark': [687, 16], '… the mark\'s rim': [684, 15, rimTolerance],
      '直線 face': [580, 38],
    }},
  ];
  for (const {picture, setUp, points} of screens) {
    const page = await openWorksheet(env);
    await setUp(page);
    const where = Object.values(points);
    const desktop = await pictureColours(page, desktopPicture(picture), where);
    const shown = await shownColours(page, where);
    Object.keys(points).forEach((what, i) => {
      assert.ok(near(shown[i], desktop[i], where[i][2]), `${picture}, ${what}: ${shown[i]} on the page, ${desktop[i]} on the desktop`);
    });
    await page.close();
  }
});

// The regions of every shown control's text but the title's: inside a button's border, a
// caption, a label's box.
const textRegions = (page) => page.evaluate(() => {
  const regions = [];
  const add = (name, element, inset = 0) => {
    if (!element || element.closest('[hidden]')) return;
    const r = element.getBoundingClientRect();
    const x = Math.ceil(r.left + inset);
    const y = Math.ceil(r.top + inset);
    regions.push({name, x, y, width: Math.floor(r.right - inset) - x, height: Math.floor(r.bottom - inset) - y,
      disabled: element.closest('button, label')?.matches(':disabled, .disabled') ?? false});
  };
  for (const b of document.querySelectorAll('.command')) add(b.id, b, 3);
  for (const l of document.querySelectorAll('.option, .check')) add(l.id, l.querySelector('.caption'));
  for (const l of document.querySelectorAll('.label')) if (l.id !== 'Label1' && l.textContent) add(l.id, l);
  return regions;
});

async function textColours(page, region) {
  const p = await pixelsIn(page, region);
  const counts = new Map();
  for (let y = 0; y < p.height; ++y) {
    for (let x = 0; x < p.width; ++x) {
      const key = p.at(x, y).join();
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const background = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
  let text = background;
  for (const key of counts.keys()) {
    const c = key.split(',').map(Number);
    if (contrast(c, background) > contrast(text, background)) text = c;
  }
  return {background, text};
}

test('every control\'s text reads at least 4.5:1 on its face, greyed texts as on the desktop', async () => {
  const screens = [[], ['Command3'], ['Command5'], ['Command4']];
  for (const clicks of screens) {
    // At three device pixels per CSS pixel the strokes of the smallest captions cover whole
    // pixels: their colour is the text's, not a blend with the face.
    const page = await openWorksheet(env, {scale: 3});
    for (const id of clicks) await click(page, id);
    const regions = await textRegions(page);
    assert.ok(regions.length >= 27, `${regions.length} texts`);
    for (const region of regions) {
      const {background, text} = await textColours(page, region);
      const what = `${region.name} after ${clicks.join(', ') || 'the start'}: ${text} on ${background}`;
      assert.ok(contrast(text, background) >= 4.5, what);
      // Greyed texts are drawn in RGB 96,96,96: the darkest of their pixels is that grey.
      if (region.disabled) assert.ok(near(text, [96, 96, 96]), what);
    }
    await page.close();
  }
});

test('Return on a focused check box or option button clicks it, once while held', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command3');  // the pens usable
  await page.focus('#Check1_2_input');
  await page.keyboard.down('Enter');
  await page.keyboard.down('Enter');  // the key repeats
  await page.keyboard.up('Enter');
  await page.focus('#Option1_6_input');
  await page.keyboard.press('Enter');
  const c = await controls(page);
  assert.deepEqual(c.checks.map((b) => b.ticked), [false, false, true, false, false]);
  assert.equal(c.options.findIndex((o) => o.selected), 6, 'thick blue');
  assert.deepEqual(page.errors, []);
});
