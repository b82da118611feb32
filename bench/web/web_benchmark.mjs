// The web benchmark, side by side in one run (bench/report runs it):
//   load      the page's load to its first painted frame with the circle, against a reference
//             page that draws the same circle, P, A, C and the two lines through P with the
//             JSXGraph library, each in a fresh headless Chromium from a local server (median);
//   size      the page without its font subsets, each file compressed with gzip -9;
//   events    the random event stream's rate in WebAssembly (Node.js) against the native core
//             (best of three runs each);
//   move      one pointer move in stage 12 to the painted frame: the page's work on its main
//             thread from the event to the frame's commit (the wait for the display's next
//             frame, idle time, is not counted).
// Prints one line per figure: "NAME VALUE".
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {openBrowser, openWorksheet, surfaceToScreen} from '../../tests/browser/support.mjs';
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
    // In the same page: arrow presses on A, chosen with its key, each to its painted frame.
    await page.evaluate(() => {
      window.keyCosts = [];
      const gamen = document.getElementById('gamen');
      let start = 0;
      gamen.addEventListener('keydown', () => {
        start = performance.now();
      }, {capture: true});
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
    return {move: median(costs.slice(20)), key: median(keyCosts.slice(20))};
  } finally {
    await env.close();
  }
}

const {server: siteServer, url: siteUrl} = await serve(site);
try {
  const l = await load(siteUrl);
  console.log(`load_worksheet_ms ${l.worksheet.toFixed(1)}`);
  console.log(`load_jsxgraph_ms ${l.jsxgraph.toFixed(1)}`);
  console.log(`load_ratio ${(l.worksheet / l.jsxgraph).toFixed(3)}`);
  console.log(`size_gzip_KB ${(size() / 1000).toFixed(1)}`);
  const e = events();
  console.log(`events_native_per_s ${e.native}`);
  console.log(`events_wasm_per_s ${e.wasm}`);
  console.log(`events_ratio ${(e.wasm / e.native).toFixed(3)}`);
  const m = await move();
  console.log(`move_to_frame_ms ${m.move.toFixed(3)}`);
  console.log(`key_to_frame_ms ${m.key.toFixed(3)}`);
  console.log(`key_move_ratio ${(m.key / m.move).toFixed(3)}`);
} finally {
  siteServer.close();
}
