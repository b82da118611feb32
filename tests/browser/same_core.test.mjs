// The page's core and the desktop program's core, given the same script of events through
// every stage, hold the same state, scene and controls after every event: every stage, flag,
// text and colour, and every number to the last bit; and at the end they keep the same record
// of the work, byte for byte. The core computes its sines, cosines and
// arc tangents itself from plain double operations, so no C library stands between the two.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {openBrowser, openWorksheet} from './support.mjs';

const script = new URL('every_stage.events', import.meta.url).pathname;
const nativeBuild = process.env.WORKSHEET_NATIVE_BUILD ?? new URL('../../build', import.meta.url).pathname;

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

// One block per event: its line, then every value (numbers as hexadecimal floats).
const blocks = (text) => text.split(/^(?=== )/m);

test('the same script gives the same values in the page and in the desktop core', async () => {
  const replay = join(nativeBuild, 'tests', 'native_replay');
  const native = execFileSync(replay, [script]).toString();
  const nativeRecord = execFileSync(replay, ['--kept-record', script]).toString().trim();
  const page = await openWorksheet(env);
  const web = await page.evaluate((s) => window.worksheetPage.replay(s), readFileSync(script, 'utf8'));
  // The record as the page wrote it into the browser's store.
  const webRecord = await page.evaluate(async () => {
    await window.worksheetPage.keptIdle();
    const db = await new Promise((done) => {
      const r = indexedDB.open('worksheet');
      r.onsuccess = () => done(r.result);
    });
    const r = db.transaction('work').objectStore('work').get(`slot-${window.worksheetPage.slot()}`);
    const bytes = await new Promise((done) => {
      r.onsuccess = () => done(r.result);
    });
    db.close();
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  });

  const expected = blocks(native);
  const actual = blocks(web);
  assert.equal(actual.length, expected.length, 'the same number of events');
  for (let i = 0; i < expected.length; ++i) {
    const want = expected[i].split('\n');
    const got = actual[i].split('\n');
    assert.equal(got.length, want.length, `after event ${i}: ${want[0]}`);
    for (let k = 0; k < want.length; ++k) {
      assert.equal(got[k], want[k], `after event ${i} (${want[0]})`);
    }
  }
  // A script that skipped a stage would prove nothing about it.
  const stages = new Set(native.match(/^state\.stage \d+$/gm).map((l) => Number(l.split(' ')[1])));
  assert.deepEqual([...stages].sort((a, b) => a - b), [...Array(14).keys()]);
  assert.ok(nativeRecord.length > 100);
  assert.equal(webRecord, nativeRecord, 'the same record of the work');
  assert.deepEqual(page.errors, []);
});
