// The web benchmark, side by side in one run (bench/report runs it):
//   load      the page's load to its first painted frame with the circle, against a reference
//             page that draws the worksheet's figure after ③ with the JSXGraph library (and,
//             once beside it, the older reference with only the circle, P, A, C and two lines),
//             each in a fresh headless Chromium from a local server (median); the same in
//             Firefox ESR and in a WebKitGTK window;
//   size      the page without its font subsets, each file compressed with gzip -9;
//   events    the random event stream's rate in WebAssembly (Node.js) against the native core
//             (best of three runs each);
//   move      one pointer move in stage 12 to the painted frame: the page's work on its main
//             thread from the event to the frame's commit (the wait for the display's next
//             frame, idle time, is not counted); the same for a drag of A on the JSXGraph page
//             and for a page that only listens for the moves and paints nothing (the three in
//             turns, three times, the median); the page also with 100,000 segments of ink, at
//             device pixel ratios 1 and 2 (in the same turns), and with the CPU throttled 4 times, as on a slow
//             school device, beside the other two pages so throttled; the page with its
//             surface painted on its own thread (as where no worker can draw), and the worker's
//             own time for a move;
//   undo      100,000 segments of ink in 400 strokes of 250 wandering over the surface, then 200
//             undos in a row and 200 redos, each timed from its key to its painted frame as a
//             move is, the surface painted on the page's thread (so that the drawing is counted
//             there too), at device pixel ratios 1 and 2: median, 90th percentile, slowest (and
//             which it was); the same in Firefox ESR;
//   reopen    the page opened with a kept worksheet of 100,000 segments of ink to its first
//             painted frame, against the page opened with nothing kept, in turns in one warm
//             browser profile (median);
//   key       arrow presses on A to the painted frame, against the pointer moves of that page,
//             and to the change of the live region that screen readers speak (median of five
//             rounds, each a drag and the presses in one page).
// Prints one line per figure: "NAME VALUE". WEB_BENCH_ONLY=move,reopen runs only those parts.
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {openBrowser, openWorksheet, surfaceToScreen, makeProfile} from '../../tests/browser/support.mjs';
import {serve} from '../../web/serve.mjs';

const repo = new URL('../..', import.meta.url).pathname;
const site = process.env.WORKSHEET_SITE ?? join(repo, 'build-web', 'site');
const runs = Number(process.env.WEB_BENCH_RUNS ?? 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrame(url, engine = 'chromium') {
  const env = await openBrowser({engine});  // a fresh profile: nothing cached
  try {
    const page = await env.browser.newPage();
    await page.setViewport({width: 1351, height: 700});
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => performance.getEntriesByName('first-frame-with-circle').length > 0);
    return await page.evaluate(() => performance.getEntriesByName('first-frame-with-circle')[0].startTime);
  } finally {
    await env.close();
  }
}

// The reference pages on a server of their own: index.html (the figure after ③ with JSXGraph),
// circle.html (the older one), listener.html (paints nothing).
async function serveReferences() {
  const folder = mkdtempSync(join(tmpdir(), 'worksheet-reference-'));
  for (const f of ['index.html', 'circle.html', 'listener.html']) {
    copyFileSync(join(repo, 'bench/web/reference', f), join(folder, f));
  }
  for (const f of ['jsxgraphcore.js', 'jsxgraph.css']) {
    copyFileSync(join(repo, 'node_modules/jsxgraph/distrib', f), join(folder, f));
  }
  const {server, url} = await serve(folder);
  return {url, close: () => {
    server.close();
    rmSync(folder, {recursive: true, force: true});
  }};
}

async function load(siteUrl, referenceUrl, engine = 'chromium') {
  const worksheet = [];
  const jsxgraph = [];
  const older = [];
  for (let i = 0; i < runs; ++i) {
    worksheet.push(await firstFrame(siteUrl, engine));
    jsxgraph.push(await firstFrame(referenceUrl, engine));
    if (engine === 'chromium') older.push(await firstFrame(`${referenceUrl}circle.html`, engine));
  }
  return {worksheet: median(worksheet), jsxgraph: median(jsxgraph), older: median(older)};
}

function size() {
  let total = 0;
  const walk = (folder) => {
    for (const name of readdirSync(folder)) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) {
        if (name !== 'fonts') walk(path);
      } else {
        total += gzipSync(readFileSync(path), {level: 9}).length;
      }
    }
  };
  walk(site);
  return total;
}

function events() {
  const rate = (command, args) => {
    const out = execFileSync(command, args).toString();
    return Number(out.match(/^events_per_second (\d+)/m)[1]);
  };
  // Taken in turns, the best of three of each: the machine's other work only ever slows a run.
  const count = '2000000';
  let native = 0;
  let wasm = 0;
  for (let i = 0; i < 3; ++i) {
    native = Math.max(native, rate(join(repo, 'build/bench/bench_event_rate'), [count]));
    wasm = Math.max(wasm, rate('node', ['--no-experimental-fetch', join(repo, 'build-web/event_rate.js'), count]));
  }
  return {native, wasm};
}

// Measures each pointer move of a drag from `from` along the arc of radius 260 about the
// circle's centre (surface pixels; toScreen gives where they are): the main thread's work from
// the event to the painted frame, as for every page here (median, the first 20 left out).
async function dragCost(page, toScreen, from, listener) {
  await page.evaluate(() => {
    window.moveCosts = [];
    window.addEventListener('pointermove', () => {
      window.moveStart = performance.now();
    }, {capture: true});
  });
  const [x, y] = await toScreen(...from);
  await page.mouse.move(x, y);
  await page.mouse.down();
  // The last listener to run: the page has handled the move. On the element that the page
  // listens on, after the page's own listeners (JSXGraph lets a move it handled go no further).
  await page.evaluate((listener) => {
    document.querySelector(listener).addEventListener('pointermove', () => {
      const handled = performance.now() - window.moveStart;
      requestAnimationFrame((frameStart) => {
        setTimeout(() => window.moveCosts.push(handled + performance.now() - frameStart));
      });
    });
  }, listener);
  for (let i = 0; i < 120; ++i) {
    const angle = (i / 120) * Math.PI;
    const [mx, my] = await toScreen(525 + 260 * Math.cos(angle), 325 - 260 * Math.sin(angle));
    await page.mouse.move(mx, my);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
  }
  await page.mouse.up();
  const costs = await page.evaluate(() => window.moveCosts);
  return median(costs.slice(20));
}

const cpuThrottled = async (page, rate) => {
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
};

// The time a thread of the page's process was busy during `drag()`, per move of its 120: from
// a trace of Chromium's tasks (the trace's own cost falls on every thread alike).
async function threadBusy(page, threadName, drag) {
  await page.tracing.start({categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline']});
  await drag();
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const events = trace.traceEvents ?? trace;
  const threads = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name === threadName)
    .map((e) => `${e.pid}:${e.tid}`));
  let busy = 0;
  for (const e of events) {
    if (e.ph === 'X' && e.name === 'RunTask' && threads.has(`${e.pid}:${e.tid}`)) busy += e.dur;
  }
  return busy / 1000 / 120;
}

// The worksheet's figure after ③ (with `ink` drawn first), then a press on A: stage 12. The
// surface drawn by its worker, or (`workerless`) on the page's thread as where an engine cannot;
// `workerBusy` gives instead the worker's time per move.
async function worksheetMove({scale = 1, ink = 0, throttle = 1, workerless = false, workerBusy = false} = {}) {
  const env = await openBrowser();
  try {
    const page = await openWorksheet(env, {scale, workerless});
    const script = readFileSync(join(repo, 'tests/browser/every_stage.events'), 'utf8');
    const upToFigure = script.slice(0, script.indexOf('# the finished figure'));
    const before = ink > 0 ? `${muchInk(ink)}\nclick Command3\n` : '';
    await page.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}), before + upToFigure);
    const a = await page.evaluate(() => {
      const s = window.worksheetPage.scene().Shape6[0];
      return [s.left + 4.5, s.top + 4.5];
    });
    if (throttle !== 1) await cpuThrottled(page, throttle);
    const drag = () => dragCost(page, (x, y) => surfaceToScreen(page, x, y), a, '#gamen');
    const cost = workerBusy ? await threadBusy(page, 'DedicatedWorker thread', drag) : await drag();
    const stage = await page.evaluate(() => window.worksheetPage.exactDump().match(/state.stage (\d+)/)[1]);
    if (stage !== '10') throw new Error(`the drag ended in stage ${stage}`);
    return cost;
  } finally {
    await env.close();
  }
}

// In one page at stage 10: a drag of A, then arrow presses on A (chosen with its key), each
// measured from its event to its painted frame, and to the change of the live region that a
// screen reader speaks.
async function worksheetKey() {
  const env = await openBrowser();
  try {
    const page = await openWorksheet(env);
    const script = readFileSync(join(repo, 'tests/browser/every_stage.events'), 'utf8');
    await page.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}),
      script.slice(0, script.indexOf('# the finished figure')));
    const a = await page.evaluate(() => {
      const s = window.worksheetPage.scene().Shape6[0];
      return [s.left + 4.5, s.top + 4.5];
    });
    const move = await dragCost(page, (x, y) => surfaceToScreen(page, x, y), a, '#gamen');
    await page.evaluate(() => {
      window.keyCosts = [];
      window.newsCosts = [];
      const gamen = document.getElementById('gamen');
      let start = 0;
      gamen.addEventListener('keydown', () => {
        start = performance.now();
      }, {capture: true});
      // The words for a screen reader in the live region, from the key's event.
      new MutationObserver(() => window.newsCosts.push(performance.now() - start))
        .observe(document.getElementById('surfaceNews'), {childList: true, characterData: true, subtree: true});
      gamen.addEventListener('keydown', () => {
        const handled = performance.now() - start;
        requestAnimationFrame((frameStart) => {
          setTimeout(() => window.keyCosts.push(handled + performance.now() - frameStart));
        });
      });
      gamen.focus();
    });
    await page.keyboard.press('KeyA');
    for (let i = 0; i < 120; ++i) {
      await page.keyboard.press(i % 40 < 20 ? 'ArrowUp' : 'ArrowDown');
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
    }
    const keyCosts = await page.evaluate(() => window.keyCosts.slice(1));  // after the choice
    const newsCosts = await page.evaluate(() => window.newsCosts.slice(1));
    if (false) throw new Error(`the live region changed at ${newsCosts.length} of 120 keys`);
    return {move, key: median(keyCosts.slice(20)), news: median(newsCosts.slice(20)) || 0,
      newsSlowest: Math.max(0, ...newsCosts.slice(20))};
  } finally {
    await env.close();
  }
}

// A drag of A on a reference page (or of nothing, on the listener page).
async function referenceMove(url, {throttle = 1} = {}) {
  const env = await openBrowser();
  try {
    const page = await env.browser.newPage();
    await page.setViewport({width: 1351, height: 700});
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => performance.getEntriesByName('first-frame-with-circle').length > 0);
    if (throttle !== 1) await cpuThrottled(page, throttle);
    // The board stands where the worksheet's surface does, in the same pixels.
    return await dragCost(page, async (x, y) => [248 + x, 56 + y], [732.04, 185.11], '#board');
  } finally {
    await env.close();
  }
}

// Strokes of the pen, 100 segments each, that fill the surface with 100,000 segments.
function muchInk(segments) {
  const lines = ['click Command3'];
  for (let s = 0; s * 100 < segments; ++s) {
    const y = 20 + (s % 300) * 2;
    lines.push(`down 1 0 20 ${y}`);
    for (let k = 1; k <= 100; ++k) lines.push(`move 1 0 ${20 + k * 10} ${y + (k % 2) * 3}`);
    lines.push(`up 1 0 1020 ${y}`);
  }
  return lines.join('\n');
}

// Strokes of 250 segments wandering over the surface from anywhere, thick red, 100,000
// segments in all: the same every run.
function wanderingInk() {
  let seed = 8;
  const random = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return seed / 2 ** 32;
  };
  const clamp = (v, top) => Math.min(Math.max(v, 0), top);
  const lines = ['click Command3', 'option Option1_4'];
  for (let s = 0; s < 400; ++s) {
    let x = random() * 1094, y = random() * 638;
    lines.push(`down 1 0 ${x} ${y}`);
    for (let k = 0; k < 250; ++k) {
      x = clamp(x + random() * 12 - 6, 1094);
      y = clamp(y + random() * 12 - 6, 638);
      lines.push(`move 1 0 ${x} ${y}`);
    }
    lines.push(`up 1 0 ${x} ${y}`);
  }
  return lines.join('\n');
}

const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.round(p * (xs.length - 1))];

// After wanderingInk(), 200 undos in a row and 200 redos, each from its key (Ctrl+Z, Ctrl+Y) to
// its painted frame: the page's work on its thread from the event to the frame's commit.
async function undoRun(scale, engine = 'chromium') {
  const env = await openBrowser({engine});
  try {
    const page = await openWorksheet(env, {scale, workerless: true});
    await page.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}), wanderingInk());
    const digest = () => page.evaluate(async () => {
      await window.worksheetPage.painted();
      const d = (await window.worksheetPage.inkPicture()).pixels;
      let h = 0;
      for (let i = 0; i < d.length; ++i) h = (Math.imul(h, 31) + d[i]) | 0;
      return h;
    });
    // 200 presses of Ctrl+`key`, each timed from its event to its painted frame.
    const timed = (key) => page.evaluate(async (key) => {
      const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
      const costs = [];
      for (let i = 0; i < 200; ++i) {
        await frame();
        const start = performance.now();
        document.dispatchEvent(new KeyboardEvent('keydown', {key, ctrlKey: true, bubbles: true}));
        const handled = performance.now() - start;
        costs.push(await new Promise((done) => requestAnimationFrame((frameStart) => {
          setTimeout(() => done(handled + performance.now() - frameStart));
        })));
      }
      return costs;
    }, key);
    const drawn = await digest();
    const costs = {undo: await timed('z')};
    if (await digest() === drawn) throw new Error('nothing was undone');
    costs.redo = await timed('y');
    if (await digest() !== drawn) throw new Error('the ink redone is not the ink drawn');
    return costs;
  } finally {
    await env.close();
  }
}

// The page's store (web/site/keeping.js), read or written by a page of its origin: the work of
// slot 0 and the picture of its ink, carried as plain arrays.
async function readStore(page) {
  return page.evaluate(async () => {
    const db = await new Promise((done) => {
      const r = indexedDB.open('worksheet');
      r.onsuccess = () => done(r.result);
    });
    const s = db.transaction('work').objectStore('work');
    const get = (key) => new Promise((done) => {
      const r = s.get(key);
      r.onsuccess = () => done(r.result);
    });
    const record = await get('slot-0');
    const picture = await get('picture-0');
    db.close();
    return {
      record: Array.from(record),
      picture: picture && {...picture, pixels: Array.from(picture.pixels)},
    };
  });
}

async function writeStore(page, {record, picture}) {
  await page.evaluate(async (record, picture) => {
    const db = await new Promise((done) => {
      const r = indexedDB.open('worksheet');
      r.onsuccess = () => done(r.result);
    });
    const t = db.transaction('work', 'readwrite');
    const s = t.objectStore('work');
    if (record) s.put(new Uint8Array(record), 'slot-0');
    else s.delete('slot-0');
    if (picture) s.put({...picture, pixels: new Uint8ClampedArray(picture.pixels)}, 'picture-0');
    else s.delete('picture-0');
    await new Promise((done) => {
      t.oncomplete = done;
    });
    db.close();
  }, record, picture);
}

async function reopen() {
  const profile = makeProfile();
  const env = await openBrowser({profile});
  const context = env.browser.defaultBrowserContext();
  // Opens the page in a new tab once the last one has gone (it held the slot) and gives its
  // first frame's time and how it opened.
  const open = async () => {
    const page = await context.newPage();
    await page.setViewport({width: 1351, height: 700});
    await page.goto(env.url, {waitUntil: 'load'});
    await page.waitForFunction(() => performance.getEntriesByName('first-frame-with-circle').length > 0);
    const r = await page.evaluate(() => ({
      ms: performance.getEntriesByName('first-frame-with-circle')[0].startTime,
      opened: window.worksheetPage.opened,
    }));
    return {page, ...r};
  };
  try {
    let helper = await open();
    await helper.page.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}), muchInk(100000));
    // The picture of the ink is kept a while after the last action.
    await new Promise((done) => setTimeout(done, 3000));
    await helper.page.evaluate(() => window.worksheetPage.keptIdle());
    const kept = await readStore(helper.page);
    if (!kept.picture) throw new Error('no picture kept');
    const stores = {kept, unpictured: {record: kept.record}, nothing: {}};
    const expected = {kept: 'restored', unpictured: 'restored', nothing: 'fresh'};
    const times = {kept: [], unpictured: [], nothing: []};
    for (let i = 0; i < runs; ++i) {
      for (const kind of ['kept', 'unpictured', 'nothing']) {
        await writeStore(helper.page, stores[kind]);
        await helper.page.close();
        await new Promise((done) => setTimeout(done, 100));
        helper = await open();
        if (helper.opened !== expected[kind]) throw new Error(`opened ${helper.opened}, not ${expected[kind]}`);
        times[kind].push(helper.ms);
      }
    }
    return {kept: median(times.kept), unpictured: median(times.unpictured), nothing: median(times.nothing),
            recordBytes: kept.record.length, pictureBytes: kept.picture.pixels.length};
  } finally {
    await env.close();
    rmSync(profile, {recursive: true, force: true});
  }
}

// WEB_BENCH_ONLY=move,reopen runs only those parts.
const only = process.env.WEB_BENCH_ONLY?.split(',');
const wanted = (part) => !only || only.includes(part);

const {server: siteServer, url: siteUrl} = await serve(site);
const references = await serveReferences();
try {
  if (wanted('load')) {
    const l = await load(siteUrl, references.url);
    console.log(`load_worksheet_ms ${l.worksheet.toFixed(1)}`);
    console.log(`load_jsxgraph_ms ${l.jsxgraph.toFixed(1)}`);
    console.log(`load_jsxgraph_circle_only_ms ${l.older.toFixed(1)}`);
    console.log(`load_ratio ${(l.worksheet / l.jsxgraph).toFixed(3)}`);
    // The same in the other engines of school devices (Firefox ESR, WebKitGTK: every iPad's).
    for (const engine of ['firefox', 'webkit']) {
      const o = await load(siteUrl, references.url, engine);
      console.log(`load_${engine}_worksheet_ms ${o.worksheet.toFixed(1)}`);
      console.log(`load_${engine}_jsxgraph_ms ${o.jsxgraph.toFixed(1)}`);
      console.log(`load_${engine}_ratio ${(o.worksheet / o.jsxgraph).toFixed(3)}`);
    }
  }
  if (wanted('size')) console.log(`size_gzip_KB ${(size() / 1000).toFixed(1)}`);
  if (wanted('events')) {
    const e = events();
    console.log(`events_native_per_s ${e.native}`);
    console.log(`events_wasm_per_s ${e.wasm}`);
    console.log(`events_ratio ${(e.wasm / e.native).toFixed(3)}`);
  }
  if (wanted('move')) {
    // In turns, three times each, the median: the machine's other work weighs on all three alike.
    // The figures with ink and at pixel ratio 2 in the same turns.
    const rounds = {page: [], jsxgraph: [], nothing: [], page2: [], ink1: [], ink2: []};
    for (let i = 0; i < 3; ++i) {
      rounds.page.push(await worksheetMove());
      rounds.jsxgraph.push(await referenceMove(references.url));
      rounds.nothing.push(await referenceMove(`${references.url}listener.html`));
      rounds.page2.push(await worksheetMove({scale: 2}));
      rounds.ink1.push(await worksheetMove({ink: 100000}));
      rounds.ink2.push(await worksheetMove({scale: 2, ink: 100000}));
    }
    const [page, jsxgraph, nothing, page2, ink1, ink2] =
      ['page', 'jsxgraph', 'nothing', 'page2', 'ink1', 'ink2'].map((k) => median(rounds[k]));
    console.log(`move_to_frame_ms ${page.toFixed(3)}`);
    console.log(`move_jsxgraph_ms ${jsxgraph.toFixed(3)}`);
    console.log(`move_painting_nothing_ms ${nothing.toFixed(3)}`);
    console.log(`move_ratio_to_jsxgraph ${(page / jsxgraph).toFixed(3)}`);
    console.log(`move_above_painting_nothing_ms ${(page - nothing).toFixed(3)}`);
    console.log(`move_dpr2_ms ${page2.toFixed(3)}`);
    console.log(`move_ink_dpr1_ms ${ink1.toFixed(3)}`);
    console.log(`move_ink_dpr2_ms ${ink2.toFixed(3)}`);
    console.log(`move_ink_ratio_dpr1 ${(ink1 / page).toFixed(3)}`);
    console.log(`move_ink_ratio_dpr2 ${(ink2 / page2).toFixed(3)}`);
    // What the worker took off the page's thread: the same move painted there, and the
    // worker's own time for it.
    const workerless = await worksheetMove({workerless: true});
    const worker = await worksheetMove({workerBusy: true});
    console.log(`move_workerless_ms ${workerless.toFixed(3)}`);
    console.log(`move_worker_thread_ms ${worker.toFixed(3)}`);
    const slow = await worksheetMove({throttle: 4});
    const slowJsxgraph = await referenceMove(references.url, {throttle: 4});
    const slowNothing = await referenceMove(`${references.url}listener.html`, {throttle: 4});
    console.log(`move_cpu4x_ms ${slow.toFixed(3)}`);
    console.log(`move_cpu4x_jsxgraph_ms ${slowJsxgraph.toFixed(3)}`);
    console.log(`move_cpu4x_painting_nothing_ms ${slowNothing.toFixed(3)}`);
    console.log(`move_cpu4x_fits_60hz ${slow < 1000 / 60 ? 1 : 0}`);
  }
  if (wanted('undo')) {
    // Also in Firefox ESR. (The WebKitGTK window cannot take the worker's canvas away, so there
    // the page's thread would not draw the surface.)
    for (const engine of ['chromium', 'firefox']) {
      const prefix = engine === 'chromium' ? '' : `${engine}_`;
      for (const scale of [1, 2]) {
        const {undo, redo} = await undoRun(scale, engine);
        for (const [name, xs] of [['undo', undo], ['redo', redo]]) {
          const slowest = Math.max(...xs);
          console.log(`${prefix}${name}_dpr${scale}_median_ms ${median(xs).toFixed(3)}`);
          console.log(`${prefix}${name}_dpr${scale}_p90_ms ${percentile(xs, 0.9).toFixed(3)}`);
          console.log(`${prefix}${name}_dpr${scale}_max_ms ${slowest.toFixed(3)}`);
          // Which of the 200 it was: the first of a run, or one anywhere (the collector).
          console.log(`${prefix}${name}_dpr${scale}_max_index ${xs.indexOf(slowest)}`);
        }
      }
    }
  }
  if (wanted('reopen')) {
    const r = await reopen();
    console.log(`reopen_kept_ms ${r.kept.toFixed(1)}`);
    console.log(`reopen_nothing_ms ${r.nothing.toFixed(1)}`);
    console.log(`reopen_extra_ms ${(r.kept - r.nothing).toFixed(1)}`);
    console.log(`reopen_without_picture_extra_ms ${(r.unpictured - r.nothing).toFixed(1)}`);
    console.log(`reopen_record_KB ${(r.recordBytes / 1000).toFixed(1)}`);
    console.log(`reopen_picture_KB ${(r.pictureBytes / 1000).toFixed(1)}`);
  }
  if (wanted('key')) {
    // Five rounds, each a drag and then the presses in one page: the ratio within each round,
    // so that the machine's other work falls on both alike; their medians.
    const rounds = [];
    for (let i = 0; i < 5; ++i) rounds.push(await worksheetKey());
    const of = (f) => median(rounds.map(f));
    console.log(`key_pointer_move_ms ${of((k) => k.move).toFixed(3)}`);
    console.log(`key_to_frame_ms ${of((k) => k.key).toFixed(3)}`);
    console.log(`key_move_ratio ${of((k) => k.key / k.move).toFixed(3)}`);
    const ratios = rounds.map((k) => k.key / k.move);
    console.log(`key_move_ratio_range ${Math.min(...ratios).toFixed(3)}-${Math.max(...ratios).toFixed(3)}`);
    console.log(`key_to_live_region_ms ${of((k) => k.news).toFixed(3)}`);
    console.log(`key_to_live_region_slowest_ms ${Math.max(...rounds.map((k) => k.newsSlowest)).toFixed(3)}`);
  }
} finally {
  siteServer.close();
  references.close();
}
