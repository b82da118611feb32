// The page as it opens: every control at the place of its row in the layout table, the window's
// colours, the step button ① highlighted, the circle, and the initial screen's states.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, colourAt, controls} from './support.mjs';

let env;
let page;
before(async () => {
  env = await openBrowser();
  page = await openWorksheet(env);
});
after(async () => env?.close());

test('every control stands at the place and size of its row', async () => {
  const placed = await page.evaluate(() => {
    const {layout} = window.worksheetPage;
    const form = document.getElementById('Form1').getBoundingClientRect();
    const rows = [...layout.commands, ...layout.options, ...layout.checks, ...layout.labels,
      {name: 'gamen', ...layout.gamen}];
    return rows.map((row) => {
      const r = document.getElementById(row.name).getBoundingClientRect();
      const shown = getComputedStyle(document.getElementById(row.name)).display !== 'none';
      return {row, shown, x: r.left - form.left, y: r.top - form.top, width: r.width, height: r.height};
    });
  });
  assert.equal(placed.length, 10 + 12 + 5 + 11 + 1);
  for (const {row, shown, x, y, width, height} of placed) {
    if (!shown) continue;  // hidden on the initial screen
    assert.deepEqual([x, y], [row.x, row.y], row.name);
    if (row.width > 0 && !row.sizesItself) assert.deepEqual([width, height], [row.width, row.height], row.name);
  }
});

test('the window, the title, the step button ① and the surface in their colours', async () => {
  const cases = [
    ['window', [240, 600], [192, 255, 192]],
    ['title background', [18, 10], [0, 128, 0]],
    ['step button ① highlighted', [20, 116], [255, 255, 128]],
    ['surface', [248 + 20, 56 + 600], [255, 255, 255]],
    // The circle's ring at its leftmost point: surface (275, 325).
    ['circle', [248 + 275, 56 + 325], [0, 0, 0]],
  ];
  for (const [what, [x, y], colour] of cases) {
    assert.deepEqual(await colourAt(page, x, y), colour, what);
  }
});

test('the initial screen: ① usable, ② and ③ not, the colour buttons greyed, one instruction', async () => {
  const c = await controls(page);
  const byName = (rows, list) => Object.fromEntries(rows.map((row, i) => [row.name, list[i]]));
  const {layout} = await page.evaluate(() => ({layout: window.worksheetPage.layout}));
  const commands = byName(layout.commands, c.commands);
  assert.equal(commands.Command4.enabled, true);
  assert.equal(commands.Command7.enabled, false);
  assert.equal(commands.Command10.enabled, false);
  assert.equal(commands.Command8.visible, false);
  const dom = await page.evaluate(() => ({
    title: document.title,
    command7Disabled: document.getElementById('Command7').disabled,
    command8Shown: getComputedStyle(document.getElementById('Command8')).display !== 'none',
    optionsDisabled: [...document.querySelectorAll('.option input')].map((i) => i.disabled),
    checked: [...document.querySelectorAll('.option input')].map((i) => i.checked),
    ticked: [...document.querySelectorAll('.check input')].map((i) => i.checked),
    labelsShown: [...document.querySelectorAll('.label')].filter((l) => !l.hidden).map((l) => l.textContent),
    tabOrder: [...document.querySelectorAll('[tabindex]')]
      .sort((a, b) => a.tabIndex - b.tabIndex).map((e) => e.id.replace(/_input$/, '')),
  }));
  assert.equal(dom.title, '円周角の定理　　 by t.Orvane');
  assert.equal(dom.command7Disabled, true);
  assert.equal(dom.command8Shown, false);
  assert.ok(dom.optionsDisabled.every((d) => d));
  assert.deepEqual(dom.checked.map((c, i) => (c ? layout.options[i].name : null)).filter(Boolean), ['Option2_0']);
  assert.ok(dom.ticked.every((t) => !t));
  assert.deepEqual(dom.labelsShown, ['円周角の定理を使った証明', '太字', '細字', 'このボタンから始めましょう。']);
  assert.deepEqual(dom.tabOrder, layout.tabOrder);
  assert.deepEqual(page.errors, []);
});
