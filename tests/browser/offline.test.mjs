// The page installs as an app and opens and works with no network, from what its service
// worker keeps; it asks no other host for anything. The first visit downloads each file once,
// and a new version of the page is kept as the server has it.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {openBrowser, openWorksheet, click, state, field, painted, site} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

test('installable, and working offline once opened', async () => {
  // The browser's own context: a private one is never installable.
  const page = await openWorksheet(env, {context: env.browser.defaultBrowserContext()});
  const requested = new Set();
  // The core comes inside the script as a data: address, which asks no host for anything.
  page.on('request', (r) => r.url().startsWith('data:') || requested.add(new URL(r.url()).origin));
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  await env.stopServer();
  // The page's own session: puppeteer's setOfflineMode also asks the surface's worker, whose
  // target refuses it ("Not supported").
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  // The surface's worker came from what the service worker keeps, as everything else.
  await painted(page);
  assert.equal(await page.evaluate(() => window.worksheetPage.paintsInWorker), true);
  await click(page, 'Command4');
  assert.equal(field(await state(page), 'state.stage'), '1');
  assert.deepEqual([...requested].filter((o) => o !== new URL(env.url).origin), []);
  assert.deepEqual(page.errors, []);
});

// What a server sends: how often each path was sent in full, and every byte on its connections.
function countSent(server) {
  const sockets = new Set();
  let full = new Map();
  server.on('connection', (socket) => sockets.add(socket));
  server.on('request', (request, response) => {
    response.on('finish', () => {
      if (response.statusCode !== 200) return;
      const path = new URL(request.url, 'http://localhost').pathname;
      full.set(path, (full.get(path) ?? 0) + 1);
    });
  });
  return {
    // The paths sent in full since the last call, with their counts.
    takeFull() {
      const taken = [...full];
      full = new Map();
      return taken;
    },
    bytes: () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0),
  };
}

// Every file of the page but the service worker's own script (and the build's stamp), as paths.
const filesOf = (folder) =>
  readdirSync(folder, {recursive: true})
    .filter((f) => statSync(join(folder, f)).isFile() && !['sw.js', '.stamp'].includes(f))
    .map((f) => `/${f}`);

// The bytes that the page's service worker keeps for each path.
const keptFiles = (page, paths) =>
  page.evaluate(async (paths) => {
    await navigator.serviceWorker.ready;
    const out = {};
    for (const path of paths) {
      const hit = await caches.match(path);
      out[path] = hit ? (await hit.arrayBuffer()).byteLength : null;
    }
    return out;
  }, paths);

test('the first visit downloads each file once; an update takes what changed, never an older copy', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'worksheet-site-'));
  cpSync(site, folder, {recursive: true});
  const fresh = await openBrowser({folder});
  try {
    const sent = countSent(fresh.server);
    const page = await openWorksheet(fresh, {context: fresh.browser.defaultBrowserContext()});
    const paths = filesOf(folder);
    const sizes = Object.fromEntries(paths.map((p) => [p, statSync(join(folder, p)).size]));
    assert.deepEqual(await keptFiles(page, paths), sizes, 'every file kept whole');
    const total = Object.values(sizes).reduce((a, b) => a + b, 0);
    assert.deepEqual(sent.takeFull().filter(([, n]) => n > 1), [], 'no file sent twice');
    assert.ok(sent.bytes() < 1.1 * total, `${sent.bytes()} bytes sent for ${total} bytes of files`);

    // A new version on the server: one file changed, and the service worker's version with it.
    appendFileSync(join(folder, 'style.css'), '\n/* a newer style */\n');
    const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
    writeFileSync(join(folder, 'sw.js'), worker.replace(/const VERSION = '([^']*)';/, "const VERSION = '$1-next';"));
    await page.evaluate(async () => {
      const {serviceWorker} = navigator;
      const nextWorker = () => new Promise((r) => serviceWorker.addEventListener('controllerchange', r, {once: true}));
      const registration = await serviceWorker.ready;
      if (!serviceWorker.controller) await nextWorker();
      const replaced = nextWorker();
      await registration.update();
      await replaced;
      // Activated: the old version's files are dropped.
      const worker = registration.active;
      while (worker.state !== 'activated') await new Promise((r) => worker.addEventListener('statechange', r, {once: true}));
    });
    const updated = {...sizes, '/style.css': statSync(join(folder, 'style.css')).size};
    assert.deepEqual(await keptFiles(page, paths), updated, 'the new style kept, the rest as they were');
    assert.deepEqual(sent.takeFull().map(([path]) => path).sort(), ['/style.css', '/sw.js']);
    assert.deepEqual(page.errors, []);
  } finally {
    await fresh.close();
    rmSync(folder, {recursive: true, force: true});
  }
});
