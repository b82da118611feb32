// 終了 ends the worksheet: a plain screen says so, and its button starts a fresh worksheet.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, drag, state, field, colourAt, surfaceToScreen, painted} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

test('終了 shows the end screen; its button starts afresh', async () => {
  const page = await openWorksheet(env);
  await page.evaluate(() => {
    window.print = () => {
      window.printed = true;
    };
  });
  await click(page, 'Command3');
  await drag(page, [100, 300], [200, 300]);
  // A print makes the ink the background that a clear brings back: the fresh worksheet has none.
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  await page.keyboard.type('はなこ');
  await page.keyboard.press('Enter');
  // "印刷" ends once the page is handed to the print, a frame later: till then no click counts.
  await page.waitForFunction(() => window.printed === true);
  await click(page, 'Command4');
  await click(page, 'Command2');
  const screen = await page.evaluate(() => ({
    text: document.getElementById('ended').innerText,
    worksheetShown: !document.getElementById('window').hidden,
    focused: document.activeElement.id,
  }));
  assert.match(screen.text, /ワークシートを終了しました。/);
  assert.equal(screen.worksheetShown, false);
  assert.equal(screen.focused, 'fresh');

  await page.keyboard.press('Enter');
  const dump = await state(page);
  assert.equal(field(dump, 'state.stage'), '0');
  assert.equal(field(dump, 'state.memoOn'), '0');
  assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true);
  const [x, y] = await surfaceToScreen(page, 150, 300);
  assert.deepEqual(await colourAt(page, Math.floor(x), Math.floor(y)), [255, 255, 255], 'no ink left');
  assert.equal(await page.$eval('#Label7', (l) => l.hidden), true, 'no name');
  assert.deepEqual(page.errors, []);
});

// After the fresh worksheet's button, the focus is the worksheet's: Tab walks through its
// controls (WebKit kept it on the hidden button, from which Tab left the page).
test('after Return on the fresh worksheet\'s button, Tab walks through the worksheet', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command2');
  await page.waitForFunction(() => document.activeElement?.id === 'fresh');
  await page.keyboard.press('Enter');
  const reached = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.getElementById('Form1').contains(document.activeElement) && document.activeElement.id));
  }
  assert.ok(reached.every((id) => id), `Tab reached ${reached}`);
  assert.equal(new Set(reached).size, reached.length, `one control after another: ${reached}`);
  assert.deepEqual(page.errors, []);
});
