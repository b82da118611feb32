// The print style: after "印刷" with a name, the page prints as one A4 landscape page that holds
// the worksheet alone, with "名前：" and the name as text.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, writeFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {openBrowser, openWorksheet, click} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

test('one landscape page with the worksheet and the name', async () => {
  const page = await openWorksheet(env);
  await page.evaluate(() => {
    window.print = () => {};
  });
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  await page.keyboard.type('佐藤はなこ');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));

  const pdf = await page.pdf({preferCSSPageSize: true, printBackground: false});
  const folder = mkdtempSync(join(tmpdir(), 'worksheet-pdf-'));
  try {
    const file = join(folder, 'page.pdf');
    writeFileSync(file, pdf);
    const info = execFileSync('pdfinfo', [file]).toString();
    assert.match(info, /^Pages:\s+1$/m);
    const [, w, h] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m).map(Number);
    assert.ok(Math.abs(w - 841.89) < 1 && Math.abs(h - 595.28) < 1, `A4 landscape, not ${w} x ${h}`);
    const text = execFileSync('pdftotext', ['-layout', file, '-']).toString();
    assert.match(text, /名前：佐藤はなこ/);
    assert.match(text, /円周角の定理を使った証明/);
    assert.doesNotMatch(text, /ワークシートを終了しました|キャンセル/, 'nothing else of the page');
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
  assert.deepEqual(page.errors, []);
});
