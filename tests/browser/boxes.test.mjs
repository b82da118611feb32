// The modal boxes: the input box of "印刷" (title, prompt on two lines, the field taking the
// focus, answered by the keyboard, cancelled by キャンセル and by Escape) and the message box of
// ② without P.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, scene} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

// The browser's print dialog cannot be answered headless: count the calls instead.
async function openCountingPrints(env) {
  const page = await openWorksheet(env);
  await page.evaluate(() => {
    window.prints = 0;
    window.print = () => {
      window.prints += 1;
    };
  });
  return page;
}

const openDialog = (page) =>
  page.evaluate(() => {
    const d = document.querySelector('dialog[open]');
    return d && {
      id: d.id,
      title: d.querySelector('.title').textContent,
      text: (d.querySelector('.prompt') ?? d.querySelector('.text')).textContent,
      focused: document.activeElement?.id ?? document.activeElement?.tagName,
      buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
    };
  });

test('印刷 asks for the name; Enter prints with it', async () => {
  const page = await openCountingPrints(env);
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  const box = await openDialog(page);
  assert.deepEqual(box, {
    id: 'inputBox',
    title: '印刷',
    text: '名前を入力してください。\n\n名前を入力しないと印刷できません。',
    focused: 'inputBoxText',
    buttons: ['OK', 'キャンセル'],
  });
  await page.keyboard.type('山田 "花子"\\');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.prints === 1);
  assert.equal((await scene(page)).Label7.caption, '名前：山田 "花子"\\');
  assert.equal(await page.$eval('#Label7', (l) => l.textContent), '名前：山田 "花子"\\');
  assert.equal(await openDialog(page), null);
  assert.deepEqual(page.errors, []);
});

// The field may hold a NUL (pasted in): the name is all of it, as in the desktop program, on
// the surface and on the sheet.
test('a name with a NUL in it is printed whole', async () => {
  const page = await openWorksheet(env);
  await page.evaluate(() => {
    window.print = () => {
      window.printed = document.getElementById('Label7').textContent;
    };
  });
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  await page.evaluate(() => {
    document.getElementById('inputBoxText').value = 'はな\u0000こ';
  });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.printed !== undefined);
  assert.equal(await page.evaluate(() => window.printed), '名前：はな\u0000こ', 'on the sheet');
  assert.equal((await scene(page)).Label7.caption, '名前：はな\u0000こ');
  assert.deepEqual(page.errors, []);
});

test('キャンセル, Escape and an empty name print nothing and change nothing', async () => {
  const page = await openCountingPrints(env);
  const answers = [
    ['はなこ', () => page.click('#inputBox button[value=cancel]')],
    ['はなこ', () => page.keyboard.press('Escape')],
    ['', () => page.keyboard.press('Enter')],
  ];
  for (const [name, answer] of answers) {
    await click(page, 'Command6');
    await page.waitForSelector('#inputBox[open]');
    await page.keyboard.type(name);
    await answer();
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  }
  // The page takes input again after each box.
  assert.equal(await page.evaluate(() => window.prints), 0);
  assert.equal((await scene(page)).Label7.caption, '');
  await click(page, 'Command4');
  assert.equal(await page.$eval('#Command7', (b) => b.disabled), false);
  assert.deepEqual(page.errors, []);
});

test('② without P shows the message box until OK', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command4');
  await click(page, 'Command7');
  await page.waitForSelector('#messageBox[open]');
  const box = await openDialog(page);
  assert.equal(box.title, 'エラー');
  assert.equal(box.text, '点Pをとってください｡');
  assert.deepEqual(box.buttons, ['OK']);
  // The worksheet under the box takes no click while it is open.
  await click(page, 'Command1');
  assert.ok(await openDialog(page));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  assert.deepEqual(page.errors, []);
});

test('Ctrl+P is 印刷, and every print hands its page over, so the next one prints too', async () => {
  const page = await openCountingPrints(env);
  for (const [n, name] of [[1, 'はなこ'], [2, 'たろう']]) {
    await page.keyboard.down('Control');
    await page.keyboard.press('p');
    await page.keyboard.up('Control');
    await page.waitForSelector('#inputBox[open]');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
    await page.waitForFunction((count) => window.prints === count, {}, n);
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    assert.equal((await scene(page)).Label7.caption, `名前：${name}`);
  }
  assert.deepEqual(page.errors, []);
});

test('a window resized while the name is asked prints and takes input again', async () => {
  const page = await openCountingPrints(env);
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  // A tablet turned, a window made larger: the surface wants its ink at a new resolution.
  await page.setViewport({width: 2 * 1351, height: 2 * 700});
  await page.keyboard.type('はなこ');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.prints === 1);
  await page.waitForFunction(() => {
    try {
      return window.worksheetPage.scene().Label7.caption === '名前：はなこ';
    } catch {
      return false;  // the print's handler still waits
    }
  });
  assert.deepEqual(page.errors, []);
});
