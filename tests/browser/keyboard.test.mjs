// The figure with keys only, from the initial screen: Tab to ①, the steps with the arrows and
// Return, a drag of P out of the circle, one straight line; and what a screen reader is given,
// read from Chromium's accessibility tree after each step: the surface as an application within
// an application (so that screen readers hand it the keys), the words for each change in a
// polite live region of their own, the whole figure as the surface's description.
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
  const region = await axNode('#surfaceNews');
  assert.equal(region.property('live'), 'polite');
  return region.text;
}
const described = async () => (await axNode('#gamen')).own.description?.value ?? '';

test('the surface is an application within one, described, its news in a region of its own', async () => {
  const gamen = await axNode('#gamen');
  assert.equal(gamen.own.role.value, 'application');
  assert.equal(gamen.own.name.value, '作図画面');
  // (The DevTools protocol gives the role description's characters mangled; Orca reads them right.)
  assert.ok(gamen.property('roledescription'));
  const outer = await axNode('#surfaceApplication');
  assert.equal(outer.own.role.value, 'application');
  assert.ok(outer.own.childIds.includes(gamen.own.nodeId));
  assert.equal(await described(), '図にはまだ点がありません。指示：このボタンから始めましょう。');
  // The description is not spoken as it changes; the news are not the description.
  assert.equal((await axNode('#surfaceWords')).property('live'), undefined);
  assert.equal(await spoken(), '');
  // The first time the surface has the focus (Tab from the page's start), it says what it is.
  await tabTo('gamen');
  assert.match(await spoken(), /^ここは、円に点と線をかいて証明の図をつくる白い画面です。/);
  // The tools' on state.
  const pressed = async (id) => (await axNode(`#${id}`)).property('pressed');
  assert.deepEqual([await pressed('Command3'), await pressed('Command5')], ['false', 'false']);
  await tabTo('Command5');
  await press('Space');
  assert.deepEqual([await pressed('Command3'), await pressed('Command5')], ['false', 'true']);
  assert.match(await spoken(), /直線：オン。/);
  await tabTo('Command3', true);
  await press('Space');
  assert.deepEqual([await pressed('Command3'), await pressed('Command5')], ['true', 'false']);
  assert.match(await spoken(), /^メモ：オン。/);
  await press('Space');
  assert.deepEqual([await pressed('Command3'), await pressed('Command5')], ['false', 'false']);
  assert.match(await spoken(), /^メモ：オフ。/);
});

test('the whole construction, a drag of P and a straight line with keys only', async () => {
  await tabTo('Command4');
  await press('Space');
  await page.waitForFunction(() => document.activeElement.id === 'gamen');
  // The description the focus arrives with is the figure after ①, which a screen reader reads
  // then; the live region does not say it again.
  assert.match(await described(), /^図にはまだ点がありません。指示：白い画面をクリックしましょう。.*カーソルは円の中心にあります。/);
  assert.doesNotMatch(await spoken(), /カーソル/);
  // The cursor is shown as a cross while a key was the last input.
  assert.deepEqual(await inkAt(page, 525 + 4, 325), [0, 0, 255]);

  await press('ArrowRight', 7, true);
  await press('ArrowUp', 2, true);
  assert.equal(await spoken(), 'カーソルは円の内側、２時の方向（中心から右へ70、上へ20）にあります。');
  await press('Enter');
  let s = await scene(page);
  assert.deepEqual([s.Shape4.left, s.Shape4.top], [590, 300]);
  assert.match(await spoken(), /^点Ｐは円の内側、２時の方向（中心から右へ70、上へ20）にあります。/);

  await press('ArrowRight', 20, true);  // P out of the circle
  s = await scene(page);
  assert.equal(s.Shape4.left, 790);
  assert.equal(await spoken(), '点Ｐは円の外側、３時の方向（中心から右へ270、上へ20）にあります。');
  // While the surface has the focus its description stays as the focus found it.
  assert.match(await described(), /^図にはまだ点がありません。/);

  await tabTo('Command7', true);  // ②
  // Away from the surface, the description is the figure as it is.
  assert.match(await described(), /^点Ｐは円の外側、３時の方向（中心から右へ270、上へ20）にあります。/);
  await press('Space');
  await page.waitForFunction(() => document.activeElement.id === 'gamen');
  assert.equal(await spoken(), '点Ｐは円の外側、３時の方向（中心から右へ270、上へ20）にあります。');
  await press('ArrowUp', 3, true);
  await press('Enter');
  assert.match(await spoken(), /^点Ａは円周上、２時の方向（30度）にあります。/);

  await tabTo('Command9', true);  // 直線ＣＤをひく
  await press('Enter');
  await page.waitForFunction(() => document.activeElement.id === 'gamen');
  assert.match(await described(), /カーソルは円周上、１２時の方向（90度）にあります。/);
  await press('ArrowLeft', 6, true);  // at the top, ← turns C to the left
  await press(' ');
  assert.match(await spoken(), /^点Ｃは円周上、１０時の方向（150度）にあります。/);

  await tabTo('Command10', true);  // ③, told while the focus stays on the button
  await press('Space');
  assert.match(await spoken(), /^ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。/);

  await tabTo('gamen');
  await press('KeyA');
  assert.match(await spoken(), /^矢印キーで点Ａを動かせます。/);
  await press('ArrowDown', 2, true);
  assert.match(await spoken(), /^点Ａは円周上、３時の方向（10度）にあります。/);

  await tabTo('Command5');  // 直線
  await press('Space');
  await tabTo('gamen', true);
  await press('Enter');
  await press('ArrowLeft', 5, true);
  assert.match(await spoken(), /^カーソルは円の内側、９時の方向（中心から左へ50）にあります。/);
  await press('Enter');
  s = await scene(page);
  assert.deepEqual([s.Line4[0].X1, s.Line4[0].Y1, s.Line4[0].X2, s.Line4[0].Y2], [525, 325, 475, 325]);
  // The key that ended the line ticked its box on the page too.
  assert.equal(await page.evaluate(() => document.querySelector('#Check1_0 input').checked), true);
  assert.deepEqual(page.errors, []);
});

test('the same words again are spoken again', async () => {
  await tabTo('gamen');
  await press('KeyC');
  const words = await spoken();
  const first = await page.evaluateHandle(() => document.getElementById('surfaceNews').firstChild);
  await press('KeyC');
  assert.equal(await spoken(), words);
  // A new text node: the browser tells the screen reader of the region's change.
  assert.equal(await page.evaluate((old) => document.getElementById('surfaceNews').firstChild !== old, first), true);
});
