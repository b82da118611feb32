// The page opened straight from its folder (file://), as a teacher may open it from a stick:
// the worksheet works without any server.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {pathToFileURL} from 'node:url';
import {join} from 'node:path';
import {openBrowser, site, click, clickSurface, state, field} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

test('index.html from the folder places P', async () => {
  const page = await env.browser.newPage();
  await page.setViewport({width: 1351, height: 700});
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pathToFileURL(join(site, 'index.html')).href, {waitUntil: 'load'});
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  await click(page, 'Command4');
  await clickSurface(page, 300, 200);
  assert.equal(field(await state(page), 'state.stage'), '2');
  assert.deepEqual(errors, []);
});
