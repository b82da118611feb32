// The surface's worker that dies, throws or cannot draw: the page's thread takes the surface
// back and shows what the core holds, the ink drawn before included, and whatever the pupil
// does next. Each worker the page starts is kept where the test can reach it (a script run
// before the page's own), and wronged as it could go wrong on a pupil's device.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, clickSurface, drag, surfaceToScreen, coloursShownNow} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

// Runs in the page before its scripts: every Worker it starts goes into window.startedWorkers.
// With `noContext`, the canvases that the page hands to the worker give it no context to draw
// with (the worker is started from a script that wraps the page's).
function keepWorkers(noContext) {
  const Started = window.Worker;
  window.startedWorkers = [];
  window.Worker = class extends Started {
    constructor(url, options) {
      let script = url;
      if (noContext) {
        const real = JSON.stringify(new URL(url, location.href).href);
        const wrapper = `self.addEventListener('message', ({data}) => {
            if (data?.op === 'open') for (const c of [data.canvas, data.keys]) c.getContext = () => null;
          });
          importScripts(${real});`;
        script = URL.createObjectURL(new Blob([wrapper], {type: 'text/javascript'}));
      }
      super(script, options);
      window.startedWorkers.push(this);
    }
  };
}

const inWorker = (page) => page.evaluate(() => window.worksheetPage.paintsInWorker);
const settled = (page) => page.evaluate(() => window.worksheetPage.painted());

// What the worker is made to do, once it paints the surface.
const faults = {
  'is ended': () => window.startedWorkers[0].terminate(),
  'throws in its paint': () => window.startedWorkers[0].postMessage({op: 'scene', seq: 1e9, numbers: null}),
  'throws outside its guard': () => window.startedWorkers[0].postMessage(null),
};

// Waits (a few seconds at most) until the surface shows `colours` at the surface points.
async function shows(page, expected, what) {
  const points = await Promise.all(expected.map(([x, y]) => surfaceToScreen(page, x, y)));
  let shown;
  for (const end = Date.now() + 5000; Date.now() < end;) {
    shown = await coloursShownNow(page, points);
    if (expected.every(([, , test], i) => test(shown[i]))) return;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what}: ${JSON.stringify(shown)}`);
}
const red = ([r, g, b]) => r > 200 && g < 60 && b < 60;
const notRed = (c) => !red(c);

// A stroke of the memo pen: what the surface shows before the worker goes.
async function startWork(page) {
  await click(page, 'Command3');
  await drag(page, [100, 500], [250, 560]);
}

// A stroke that goes on until the surface shows it (and the ink before it), looked at between
// its moves: what comes while the pupil keeps drawing is no reason to wait any longer.
async function strokeUntilShown(page, what) {
  const [x0, y0] = await surfaceToScreen(page, 100, 200);
  const before = await surfaceToScreen(page, 175, 530);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  let shown = false;
  for (let i = 1; i <= 60 && !shown; ++i) {
    await page.mouse.move(x0 + i * 4, y0 + (i % 2) * 2);
    const [ink, first] = await coloursShownNow(page, [before, [x0 + 2, y0]]);
    shown = red(ink) && red(first);
  }
  await page.mouse.up();
  assert.ok(shown, `${what}: the ink before and the stroke, while it is drawn`);
}

// After it: a second stroke, then the pen off, P placed and dragged; every one of them shown.
async function goOn(page, what) {
  await strokeUntilShown(page, what);
  await click(page, 'Command3');
  await click(page, 'Command4');
  await clickSurface(page, 450, 330);
  await shows(page, [[450, 330, red]], `${what}: P placed`);
  await drag(page, [450, 330], [700, 450]);
  await shows(page, [[700, 450, red], [450, 330, notRed]], `${what}: P where it was dragged`);
}

for (const [what, fault] of Object.entries(faults)) {
  test(`a worker that ${what} gives the surface back to the page`, async () => {
    const page = await openWorksheet(env, {beforeLoad: [keepWorkers, false]});
    assert.equal(await inWorker(page), true);
    await startWork(page);
    await settled(page);
    await page.evaluate(fault);
    await goOn(page, what);
    assert.equal(await inWorker(page), false);
    // A fault is the page's to see; a worker that ended says nothing.
    assert.equal(page.errors.length, what === 'is ended' ? 0 : 1, `${page.errors}`);
    await page.close();
  });
}

test('a worker whose canvas gives no context leaves the surface to the page', async () => {
  const page = await openWorksheet(env, {beforeLoad: [keepWorkers, true]});
  await startWork(page);
  await goOn(page, 'no context');
  assert.equal(await inWorker(page), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});
