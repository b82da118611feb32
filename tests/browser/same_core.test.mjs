// The page's core and the desktop program's core, given the same script of events through
// every stage, hold the same state, scene and controls after every event: every stage, flag,
// text and colour exactly, and every number exactly as long as it has not gone through a
// sine, cosine or arc tangent. Those come from the C library of each build (glibc for the
// desktop, musl in emscripten's), which may round the last bit differently, and each build
// keeps its own; a number downstream of them may differ in its last bits, never more.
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

// One block per event: its line, then every value.
const isHexFloat = (t) => /^-?0x[0-9a-f.]+p[-+]\d+$/.test(t);
function hexFloat(t) {
  const [, sign, int, frac = '', exp] = t.match(/^(-?)0x([0-9a-f])(?:\.([0-9a-f]+))?p([-+]\d+)$/);
  const mantissa = parseInt(int + frac, 16) / 16 ** frac.length;
  return (sign ? -1 : 1) * mantissa * 2 ** Number(exp);
}
const blocks = (text) => text.split(/^(?=== )/m);

test('the same script gives the same values in the page and in the desktop core', async () => {
  const native = execFileSync(join(nativeBuild, 'tests', 'native_replay'), [script]).toString();
  const page = await openWorksheet(env);
  const web = await page.evaluate((s) => window.worksheetPage.replay(s), readFileSync(script, 'utf8'));

  const expected = blocks(native);
  const actual = blocks(web);
  assert.equal(actual.length, expected.length, 'the same number of events');
  let firstInexact = null;
  for (let i = 0; i < expected.length; ++i) {
    const want = expected[i].split('\n');
    const got = actual[i].split('\n');
    assert.equal(got.length, want.length, `after event ${i}: ${want[0]}`);
    for (let k = 0; k < want.length; ++k) {
      if (got[k] === want[k]) continue;
      const [name, a] = want[k].split(' ');
      const b = got[k].split(' ')[1];
      assert.ok(isHexFloat(a) && isHexFloat(b) && got[k].startsWith(`${name} `),
        `after event ${i} (${want[0]}): ${got[k]} where the desktop has ${want[k]}`);
      const x = hexFloat(a);
      const y = hexFloat(b);
      assert.ok(Math.abs(x - y) <= 2 ** -20 * Math.max(1, Math.abs(x)),
        `after event ${i} (${want[0]}): ${name} is ${y}, the desktop's ${x}`);
      firstInexact ??= i;
    }
  }
  // Before the first point on the circle no sine or cosine has run: the numbers are the same.
  const firstOnCircle = expected.findIndex((b) => b.startsWith('== click Command7'));
  assert.ok(firstInexact === null || firstInexact > firstOnCircle, `event ${firstInexact}`);
  // A script that skipped a stage would prove nothing about it.
  const stages = new Set(native.match(/^state\.stage \d+$/gm).map((l) => Number(l.split(' ')[1])));
  assert.deepEqual([...stages].sort((a, b) => a - b), [...Array(14).keys()]);
  assert.deepEqual(page.errors, []);
});
