// The web benchmark, side by side in one run (bench/report runs it):
//   load      the page's load to its first painted frame with the circle, against a reference
//             page that draws the same circle, P, A, C and the two lines through P with the
//             JSXGraph library, each in a fresh headless Chromium from a local server (median);
//   size      the page without its font subsets, each file compressed with gzip -9;
//   events    the random event stream's rate in WebAssembly (Node.js) against the native core
//             (best of three runs each);
//   move      one pointer move in stage 12 to the painted frame: the page's work on its main
//             thread from the event to the frame's commit (the wait for the display's next
//             frame, idle time, is not counted);
//   reopen    the page opened with a kept worksheet of 100,000 segments of ink to its first
//             painted frame, against the page opened with nothing kept, in turns in one warm
//             browser profile (median).
// Prints one line per figure: "NAME VALUE".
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

async function firstFrame(url) {
  const env = await openBrowser();  // a fresh profile: nothing cached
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

async function load(siteUrl) {
  const reference = mkdtempSync(join(tmpdir(), 'worksheet-reference-'));
  try {
    copyFileSync(join(repo, 'bench/web/reference/index.html'), join(reference, 'index.html'));
    for (const f of ['jsxgraphcore.js', 'jsxgraph.css']) {
      copyFileSync(join(repo, 'node_modules/jsxgraph/distrib', f), join(reference, f));
    }
    const {server, url} = await serve(reference);
    const worksheet = [];
    const jsxgraph = [];
    try {
      for (let i = 0; i < runs; ++i) {
        worksheet.push(await firstFrame(siteUrl));
        jsxgraph.push(await firstFrame(url));
      }
    } finally {
      server.close();
    }
    return {worksheet: median(worksheet), jsxgraph: median(jsxgraph)};
  } finally {
    rmSync(reference, {recursive: true, force: true});
  }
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

async function move() {
  const env = await openBrowser();
  try {
    const page = await openWorksheet(env);
    // The finished figure, then a press on A: stage 12.
    const script = readFileSync(join(repo, 'tests/browser/every_stage.events'), 'utf8');
    const upToFigure = script.slice(0, script.indexOf('# the finished figure'));
    await page.evaluate((s) => window.worksheetPage.replay(s), upToFigure);
    const a = await page.evaluate(() => {
      const s = window.worksheetPage.scene().Shape6[0];
      return [s.left + 4.5, s.top + 4.5];
    });
    await page.evaluate(() => {
      window.moveCosts = [];
      const gamen = document.getElementById('gamen');
      let start = 0;
      gamen.addEventListener('pointermove', () => {
        start = performance.now();
      }, {capture: true});
      // Registered after the page's own listener: runs when the page has handled the move.
      gamen.addEventListener('pointermove', () => {
        const handled = performance.now() - start;
        requestAnimationFrame((frameStart) => {
          setTimeout(() => window.moveCosts.push(handled + performance.now() - frameStart));
        });
      });
    });
    const [x, y] = await surfaceToScreen(page, ...a);
    await page.mouse.move(x, y);
    await page.mouse.down();
    const stage = await page.evaluate(() => window.worksheetPage.exactDump().match(/state.stage (\d+)/)[1]);
    if (stage !== '12') throw new Error(`not in stage 12 but ${stage}`);
    for (let i = 0; i < 120; ++i) {
      const angle = (i / 120) * Math.PI;
      const [mx, my] = await surfaceToScreen(page, 525 + 260 * Math.cos(angle), 325 - 260 * Math.sin(angle));
      await page.mouse.move(mx, my);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
    }
    await page.mouse.up();
    const costs = await page.evaluate(() => window.moveCosts);
    return median(costs.slice(20));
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
try {
  if (wanted('load')) {
    const l = await load(siteUrl);
    console.log(`load_worksheet_ms ${l.worksheet.toFixed(1)}`);
    console.log(`load_jsxgraph_ms ${l.jsxgraph.toFixed(1)}`);
    console.log(`load_ratio ${(l.worksheet / l.jsxgraph).toFixed(3)}`);
  }
  if (wanted('size')) console.log(`size_gzip_KB ${(size() / 1000).toFixed(1)}`);
  if (wanted('events')) {
    const e = events();
    console.log(`events_native_per_s ${e.native}`);
    console.log(`events_wasm_per_s ${e.wasm}`);
    console.log(`events_ratio ${(e.wasm / e.native).toFixed(3)}`);
  }
  if (wanted('move')) console.log(`move_to_frame_ms ${(await move()).toFixed(3)}`);
  if (wanted('reopen')) {
    const r = await reopen();
    console.log(`reopen_kept_ms ${r.kept.toFixed(1)}`);
    console.log(`reopen_nothing_ms ${r.nothing.toFixed(1)}`);
    console.log(`reopen_extra_ms ${(r.kept - r.nothing).toFixed(1)}`);
    console.log(`reopen_without_picture_extra_ms ${(r.unpictured - r.nothing).toFixed(1)}`);
    console.log(`reopen_record_KB ${(r.recordBytes / 1000).toFixed(1)}`);
    console.log(`reopen_picture_KB ${(r.pictureBytes / 1000).toFixed(1)}`);
  }
} finally {
  siteServer.close();
}
