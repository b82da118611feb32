// The controls in the desktop program's colours whatever the engine's own look: faces,
// borders, indicators and selection marks against the desktop's pictures, every text legible
// on its face, greyed texts as the desktop greys them; Return on a focused option button or
// check box clicks it, as on the desktop.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, controls, shownColours, pictureColours, contrast, desktopPicture} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const near = (a, b, tolerance = 3) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
// The rim of a selection mark is smoothed a little differently by each painter.
const rimTolerance = 12;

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

// The colour most of a region shows (its face) and the one farthest from it in contrast (its
// text), from one picture of the page.
async function textColours(page, regions) {
  const shot = await page.screenshot({encoding: 'base64'});
  const colours = await page.evaluate(async (shot, regions) => {
    const image = new Image();
    image.src = `data:image/png;base64,${shot}`;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.naturalWidth;
    c.height = image.naturalHeight;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const k = image.naturalWidth / innerWidth;
    return regions.map((r) => {
      const data = ctx.getImageData(r.x * k, r.y * k, r.width * k, r.height * k).data;
      const counts = new Map();
      for (let i = 0; i < data.length; i += 4) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts.set(key, (counts.get(key) ?? 0) + 1);
      }
      return [...counts];
    });
  }, shot, regions);
  const rgb = (key) => [key >> 16, (key >> 8) & 255, key & 255];
  return colours.map((counts) => {
    const background = rgb(counts.sort((a, b) => b[1] - a[1])[0][0]);
    let text = background;
    for (const [key] of counts) {
      if (contrast(rgb(key), background) > contrast(text, background)) text = rgb(key);
    }
    return {background, text};
  });
}

test('every control\'s text reads at least 4.5:1 on its face, greyed texts as on the desktop', async () => {
  const screens = [[], ['Command3'], ['Command5'], ['Command4']];
  for (const clicks of screens) {
    // At two device pixels per CSS pixel the strokes of the smallest captions cover whole
    // pixels: their colour is the text's, not a blend with the face.
    const page = await openWorksheet(env, {scale: 2});
    for (const id of clicks) await click(page, id);
    const regions = await textRegions(page);
    assert.ok(regions.length >= 27, `${regions.length} texts`);
    const colours = await textColours(page, regions);
    for (const [i, region] of regions.entries()) {
      const {background, text} = colours[i];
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

test('the focus shows: a frame on the surface whatever the tool, a ring on push buttons', async () => {
  const page = await openWorksheet(env);
  const rect = (id) => page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  }, id);
  const s = await rect('gamen');
  const insideEdges = [[s.left + 1, s.top + 100], [s.right - 2, s.top + 100], [s.left + 100, s.bottom - 2]];
  // With the pen on, a press on the surface gives it the focus.
  await click(page, 'Command3');
  await page.mouse.click(s.left + 300, s.top + 300);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'gamen');
  for (const c of await shownColours(page, insideEdges)) {
    assert.ok(contrast(c, [255, 255, 255]) >= 3, `the frame ${c} against the white surface`);
  }
  // A push button in focus by the keyboard: a ring 2 pixels wide inside its border.
  await page.keyboard.press('Tab');
  const b = await rect(await page.evaluate(() => document.activeElement.id));
  const [face] = await shownColours(page, [[(b.left + b.right) / 2, b.top + 8]]);
  for (const c of await shownColours(page, [[b.left + 1, (b.top + b.bottom) / 2], [b.left + 2, (b.top + b.bottom) / 2]])) {
    assert.ok(contrast(c, face) >= 3, `the ring ${c} against the face ${face}`);
  }
  // Without the focus, no frame.
  for (const c of await shownColours(page, insideEdges)) assert.deepEqual(c, [255, 255, 255]);
});
