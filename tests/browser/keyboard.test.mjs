// The figure with keys only, from the initial screen: Tab to ①, the steps with the arrows and
// Return, a drag of P out of the circle, one straight line; and what a screen reader is given:
// the surface as an application named 作図画面, and its description in a polite live region,
// read from Chromium's accessibility tree after each step.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, scene, inkAt} from './support.mjs';

let env;
let page;
let cdp;
before(async () => {
  env = await openBrowser();
  page = await openWorksheet(env);
  cdp = await page.target().createCDPSession();
  await cdp.send('Accessibility.enable');
});
after(async () => env?.close());

const focused = () => page.evaluate(() => document.activeElement?.id ?? '');

async function press(key, times = 1, shift = false) {
  for (let i = 0; i < times; i++) {
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press(key);
    if (shift) await page.keyboard.up('Shift');
  }
}

// Tab (or Shift+Tab) until the control has the focus.
async function tabTo(id, back = false) {
  for (let i = 0; i < 40 && (await focused()) !== id; i++) await press('Tab', 1, back);
  assert.equal(await focused(), id);
}

// The accessibility tree's node of an element, and the text that its subtree holds.
async function axNode(selector) {
  const {root} = await cdp.send('DOM.getDocument', {depth: -1});
  const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector});
  const {node} = await cdp.send('DOM.describeNode', {nodeId});
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const own = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId);
  assert.ok(own, `${selector} in the accessibility tree`);
  const texts = [];
  const walk = (n) => {
    if (n.role?.value === 'StaticText' && n.name?.value) texts.push(n.name.value);
    for (const id of n.childIds ?? []) if (byId.has(id)) walk(byId.get(id));
  };
  walk(own);
  const property = (name) => own.properties?.find((p) => p.name === name)?.value?.value;
  return {own, text: texts.join(''), property};
}

// The live region's words as a screen reader finds them.
async function spoken() {
  const region = await axNode('#surfaceWords');
  assert.equal(region.property('live'), 'polite');
  return region.text;
}

test('the surface is an application for screen readers, its words described', async () => {
  const gamen = await axNode('#gamen');
  assert.equal(gamen.own.role.value, 'application');
  assert.equal(gamen.own.name.value, '作図画面');
  assert.equal(gamen.own.description?.value, await spoken());
  assert.equal(await spoken(), '図にはまだ点がありません。指示：このボタンから始めましょう。');
});

test('the whole construction, a drag of P and a straight line with keys only', async () => {
  await tabTo('Command4');
  await press('Space');
  assert.equal(await focused(), 'gamen');
  assert.match(await spoken(), /カーソルは円の中心にあります。矢印キーでカーソルを動かし、Enterキーで点Ｐを置きます。$/);
  // The cursor is shown as a cross while a key was the last input.
  assert.deepEqual(await inkAt(page, 525 + 4, 325), [0, 0, 255]);

  await press('ArrowRight', 7, true);
  await press('ArrowUp', 2, true);
  await press('Enter');
  let s = await scene(page);
  assert.deepEqual([s.Shape4.left, s.Shape4.top], [590, 300]);
  assert.match(await spoken(), /^点Ｐは円の内側、２時の方向（中心から右へ70、上へ20）にあります。/);
  assert.match(await spoken(), /矢印キーで点Ｐを動かせます。$/);

  await press('ArrowRight', 20, true);  // P out of the circle
  s = await scene(page);
  assert.equal(s.Shape4.left, 790);
  assert.match(await spoken(), /^点Ｐは円の外側、３時の方向（中心から右へ270、上へ20）にあります。/);

  await tabTo('Command7', true);  // ②
  await press('Space');
  assert.equal(await focused(), 'gamen');
  await press('ArrowUp', 3, true);
  await press('Enter');
  assert.match(await spoken(), /点Ａは円周上、２時の方向（30度）にあります。/);

  await tabTo('Command9', true);  // 直線ＣＤをひく
  await press('Enter');
  assert.equal(await focused(), 'gamen');
  assert.match(await spoken(), /カーソルは円周上、１２時の方向（90度）にあります。矢印キーでカーソルを円周にそって動かし、Enterキーで点Ｃを置きます。$/);
  await press('ArrowLeft', 6, true);  // at the top, ← turns C to the left
  await press(' ');
  assert.match(await spoken(), /点Ｃは円周上、１０時の方向（150度）にあります。/);

  await tabTo('Command10', true);  // ③
  await press('Space');
  assert.match(await spoken(), /補助線ＡＣ、補助線ＢＤ。/);

  await tabTo('gamen');
  await press('KeyA');
  assert.match(await spoken(), /矢印キーで点Ａを動かせます。/);
  await press('ArrowDown', 2, true);
  assert.match(await spoken(), /点Ａは円周上、３時の方向（10度）にあります。/);

  await tabTo('Command5');  // 直線
  await press('Space');
  await tabTo('gamen', true);
  await press('Enter');
  await press('ArrowLeft', 5, true);
  assert.match(await spoken(), /直線をのばしています。/);
  await press('Enter');
  s = await scene(page);
  assert.deepEqual([s.Line4[0].X1, s.Line4[0].Y1, s.Line4[0].X2, s.Line4[0].Y2], [525, 325, 475, 325]);
  assert.match(await spoken(), /ほかに直線が１本あります。/);
  // The key that ended the line ticked its box on the page too.
  assert.equal(await page.evaluate(() => document.querySelector('#Check1_0 input').checked), true);
  assert.deepEqual(page.errors, []);
});
