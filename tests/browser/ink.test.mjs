// The surface shows the core's ink: a segment of the pen and a straight line of length zero are
// dots, at a device pixel ratio of 2 the last 200 actions of heavy strokes can be undone and
// redone, each state drawn as it was, and each undo and redo of a stroke gives the pixels of
// that ink drawn anew.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, inkAt, surfacePicture} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const replay = (page, script) =>
  page.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}), script);

test('a pen segment and a straight line of length zero show as dots', async () => {
  for (const scale of [1, 2]) {
    const page = await openWorksheet(env, {scale});
    await replay(page, [
      'click Command3',  // the pen, thin red
      'down 1 0 300 300', 'move 1 0 300 300', 'up 1 0 300 300',
      'option Option1_6',  // thick blue
      'down 1 0 350 300', 'move 1 0 350 300', 'up 1 0 350 300',
      'click Command5',  // a straight line, pressed and released in one place
      'down 1 0 500 200', 'up 1 0 500 200',
    ].join('\n'));
    assert.deepEqual(await inkAt(page, 300, 300), [255, 0, 0], `the red dot at ${scale}`);
    assert.deepEqual(await inkAt(page, 350, 300), [0, 0, 255], `the blue dot at ${scale}`);
    assert.deepEqual(await inkAt(page, 500, 200), [255, 0, 0], `the straight line's dot at ${scale}`);
    assert.deepEqual(await inkAt(page, 305, 300), [255, 255, 255], 'a dot, no more');
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// A stroke that zigzags over the whole surface, different for each i, in one of the pen's
// colours and widths.
function heavyStroke(i) {
  const lines = [`option Option1_${[0, 1, 2, 4, 5, 6][i % 6]}`];
  const y0 = 10 + ((i * 37) % 600);
  lines.push(`down 1 0 5 ${y0}`);
  for (let k = 1; k <= 24; ++k) {
    const x = 5 + k * 45;
    const y = k % 2 ? 630 - ((i * 13) % 300) : y0;
    lines.push(`move 1 0 ${x} ${y}`);
  }
  lines.push(`up 1 0 1085 ${y0}`);
  return lines.join('\n');
}

// Whether the ink canvas is white all over.
const inkBlank = (page) => page.evaluate(async () => {
  const d = (await window.worksheetPage.inkPicture()).pixels;
  for (let i = 0; i < d.length; ++i) if (d[i] !== 255) return false;
  return true;
});

test('200 actions of heavy strokes undone and redone at a pixel ratio of 2', async () => {
  const page = await openWorksheet(env, {scale: 2});
  await replay(page, 'click Command3');
  // Each stroke is one action and the choice of its pen another: 400 actions in two halves.
  const halves = [];
  for (let half = 0; half < 2; ++half) {
    let script = '';
    for (let i = half * 100; i < (half + 1) * 100; ++i) script += `${heavyStroke(i)}\n`;
    await replay(page, script);
    halves.push(await surfacePicture(page));
  }
  const undo = (n) => replay(page, Array(n).fill('undo').join('\n'));
  const redo = (n) => replay(page, Array(n).fill('redo').join('\n'));
  await undo(200);
  assert.ok((await surfacePicture(page)).equals(halves[0]), 'the first half again after 200 undos');
  await undo(200);
  assert.equal(await inkBlank(page), true, 'every stroke undone: no ink left');
  await redo(400);
  assert.ok((await surfacePicture(page)).equals(halves[1]), 'everything redone as it was');
  assert.deepEqual(page.errors, []);
});

// A digest of every pixel of the ink canvas.
const inkDigest = (page) => page.evaluate(async () => {
  await window.worksheetPage.painted();
  const d = (await window.worksheetPage.inkPicture()).pixels;
  let h = 0;
  for (let i = 0; i < d.length; ++i) h = (Math.imul(h, 31) + d[i]) | 0;
  return h;
});

// Each undo and redo of a stroke gives the ink canvas of that state to the pixel, as drawn
// anew from all its strokes: from the pixels kept beneath each stroke, and at a pixel ratio of
// 2, where the pixels beneath the older strokes across the surface are let go within the
// bound, from the box of the stroke drawn anew.
test('undo and redo of each stroke give the pixels of that ink drawn anew', async () => {
  for (const scale of [1, 2]) {
    const page = await openWorksheet(env, {scale});
    await replay(page, 'click Command3');
    const states = [await inkDigest(page)];
    for (let i = 0; i < 8; ++i) {
      await replay(page, heavyStroke(i));
      states.push(await inkDigest(page));
    }
    // The ink drawn anew from all its strokes: a clear, and its undo.
    await replay(page, 'down 2 0 50 50\nup 2 0 50 50\nundo');
    assert.equal(await inkDigest(page), states[8], `drawn anew at ${scale}`);
    for (let i = 8; i > 0; --i) {
      await replay(page, 'undo\nundo');  // the stroke and the choice of its pen
      assert.equal(await inkDigest(page), states[i - 1], `stroke ${i} undone at ${scale}`);
    }
    for (let i = 1; i <= 8; ++i) {
      await replay(page, 'redo\nredo');
      assert.equal(await inkDigest(page), states[i], `stroke ${i} redone at ${scale}`);
    }
    // A stroke drawn again where an undone one was: its undo gives the ink as that undo left it.
    await replay(page, 'undo\nundo');
    await replay(page, heavyStroke(7));
    assert.equal(await inkDigest(page), states[8], `stroke 8 drawn again at ${scale}`);
    await replay(page, 'undo');
    assert.equal(await inkDigest(page), states[7], `stroke 8 drawn again, undone at ${scale}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
