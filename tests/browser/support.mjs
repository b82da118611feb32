// What the browser suites share: the built page on a local server, a fresh headless Chromium
// with a profile of its own, and helpers that act on the page as the pupil does.
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';
import {serve} from '../../web/serve.mjs';

export const site = process.env.WORKSHEET_SITE ?? new URL('../../build-web/site', import.meta.url).pathname;
export const DESIGN = {width: 1351, height: 700};

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set CHROMIUM');
}

// A profile folder of its own, for browsers started one after another on it; `preferences`
// (Chromium's Preferences file) set before the first start.
export function makeProfile(preferences) {
  const profile = mkdtempSync(join(tmpdir(), 'worksheet-chromium-'));
  if (preferences) {
    mkdirSync(join(profile, 'Default'), {recursive: true});
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  return profile;
}

// Chromium's preferences that keep every site from storing anything.
export const STORAGE_BLOCKED = {profile: {default_content_setting_values: {cookies: 2}}};

// One browser and server for a suite; each test opens its own page. With `profile` the browser
// uses that folder and leaves it behind; with `port` the server listens there, so that a later
// browser finds the page at the same origin (where the page keeps its work).
export async function openBrowser({profile: given, port = 0, preferences} = {}) {
  const {server, url} = await serve(site, port);
  const profile = given ?? makeProfile(preferences);
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--hide-scrollbars', '--font-render-hinting=none',
  ];
  // Chromium refuses to start as root inside its sandbox; users' machines keep the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args,
  });
  return {
    browser,
    url,
    // The network goes away: the page's server stops answering.
    stopServer: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
    // The browser ends as in a crash or a power cut: nothing of it runs any more.
    async kill() {
      const child = browser.process();
      const gone = new Promise((done) => child.once('exit', done));
      child.kill('SIGKILL');
      await gone;
      browser.disconnect?.();
      if (server.listening) server.close();
      server.closeAllConnections();
    },
    async close() {
      await browser.close();
      if (server.listening) server.close();
      if (!given) rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A new tab with the worksheet loaded, at the given size of the browser window's content.
export async function openWorksheet(env, {width = DESIGN.width, height = DESIGN.height, scale = 1, touch = false} = {}) {
  const page = await env.browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: touch});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  page.errors = errors;
  await page.goto(env.url, {waitUntil: 'load'});
  await waitUntilReady(page);
  return page;
}

export async function waitUntilReady(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  await page.evaluate(() => document.fonts.ready);
}

// Waits until the page has written away every record of the work handed to it.
export const kept = (page) => page.evaluate(() => window.worksheetPage.keptIdle());

// The surface as shown, as a PNG.
export async function surfacePicture(page) {
  const element = await page.$('#gamen');
  return element.screenshot({encoding: 'binary'});
}

// Where the design point (x, y) of the surface is on the screen.
export async function surfaceToScreen(page, x, y) {
  return page.evaluate((x, y) => {
    const r = document.getElementById('gamen').getBoundingClientRect();
    return [r.left + (x * r.width) / 1094, r.top + (y * r.height) / 638];
  }, x, y);
}

// The centre of a control on the screen.
export async function centreOf(page, id) {
  return page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, id);
}

export async function click(page, id) {
  const [x, y] = await centreOf(page, id);
  await page.mouse.click(x, y);
}

// A press, moves in steps, and a release with the left button, in surface pixels.
export async function drag(page, from, to, steps = 8) {
  const [x0, y0] = await surfaceToScreen(page, ...from);
  const [x1, y1] = await surfaceToScreen(page, ...to);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, {steps});
  await page.mouse.up();
}

export async function clickSurface(page, x, y, options) {
  const [sx, sy] = await surfaceToScreen(page, x, y);
  await page.mouse.click(sx, sy, options);
}

export const state = (page) => page.evaluate(() => window.worksheetPage.exactDump());
export const scene = (page) => page.evaluate(() => window.worksheetPage.scene());
export const controls = (page) => page.evaluate(() => window.worksheetPage.controls());

export function field(dump, name) {
  const line = dump.split('\n').find((l) => l.startsWith(`${name} `));
  return line?.slice(name.length + 1);
}

// The colour at (x, y) of the page as shown, in CSS pixels.
export async function colourAt(page, x, y) {
  const shot = await page.screenshot({clip: {x, y, width: 1, height: 1}, encoding: 'base64'});
  return page.evaluate(async (shot) => {
    const image = new Image();
    image.src = `data:image/png;base64,${shot}`;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = 1;
    c.height = 1;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0, 1, 1);
    return Array.from(ctx.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, shot);
}

// The colour shown at the surface's point (x, y), in surface pixels.
export async function inkAt(page, x, y) {
  const [sx, sy] = await surfaceToScreen(page, x, y);
  return colourAt(page, Math.floor(sx), Math.floor(sy));
}
