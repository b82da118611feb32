// The page installs as an app and opens and works with no network, from what its service
// worker keeps; it asks no other host for anything.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {openBrowser, openWorksheet, click, state, field, painted} from './support.mjs';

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
