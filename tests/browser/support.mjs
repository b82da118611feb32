// What the browser suites share: the built page on a local server, a fresh browser with a
// profile of its own, and helpers that act on the page as the pupil does. WORKSHEET_ENGINE
// names the engine: chromium (headless, puppeteer-core over the DevTools protocol), firefox
// (Firefox ESR headless, puppeteer-core over WebDriver BiDi) or webkit (a bare WebKitGTK
// window on Xvfb with real X input, webkit.mjs).
import {mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';
import {serve} from '../../web/serve.mjs';
import {launchWebKit} from './webkit.mjs';

export const site = process.env.WORKSHEET_SITE ?? new URL('../../build-web/site', import.meta.url).pathname;
export const DESIGN = {width: 1351, height: 700};
export const ENGINE = process.env.WORKSHEET_ENGINE ?? 'chromium';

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
export function makeProfile(preferences, engine = ENGINE) {
  const profile = mkdtempSync(join(tmpdir(), `worksheet-${engine}-`));
  if (preferences) {
    mkdirSync(join(profile, 'Default'), {recursive: true});
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  return profile;
}

// Chromium's preferences that keep every site from storing anything.
export const STORAGE_BLOCKED = {profile: {default_content_setting_values: {cookies: 2}}};

function launch(profile, engine) {
  if (engine === 'webkit') return launchWebKit();
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false},
    });
  }
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--hide-scrollbars', '--font-render-hinting=none',
  ];
  // Chromium refuses to start as root inside its sandbox; users' machines keep the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args,
  });
}

// One browser and server for a suite; each test opens its own page. With `profile` the browser
// uses that folder and leaves it behind; with `port` the server listens there, so that a later
// browser finds the page at the same origin (where the page keeps its work); with `folder` it
// serves that folder rather than the built page.
export async function openBrowser({engine = ENGINE, profile: given, port = 0, preferences, folder = site} = {}) {
  const {server, url} = await serve(folder, port);
  const profile = given ?? makeProfile(preferences, engine);
  const browser = await launch(profile, engine);
  return {
    browser,
    url,
    server,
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

// A new tab with the worksheet loaded, at the given size of the browser window's content. Each
// tab is in a browser context of its own, where nothing is kept from other tabs, unless it is
// given one (the browser's own: env.browser.defaultBrowserContext()). The WebKitGTK window has
// one context, a fresh one for each suite. `workerless` (Chromium, Firefox) takes from the
// engine what lets a worker draw on the page's canvas, as older engines lack it. `beforeLoad`
// (a function and its arguments) runs in the page before the page's own scripts.
export async function openWorksheet(env, {width = DESIGN.width, height = DESIGN.height, scale = 1, touch = false, context, workerless = false, beforeLoad} = {}) {
  const tabs = context ?? (env.browser.createBrowserContext ? await env.browser.createBrowserContext() : env.browser);
  const page = await tabs.newPage();
  if (workerless) {
    await page.evaluateOnNewDocument(() => {
      delete HTMLCanvasElement.prototype.transferControlToOffscreen;
    });
  }
  if (beforeLoad) await page.evaluateOnNewDocument(...beforeLoad);
  await page.setViewport({width, height, deviceScaleFactor: scale, ...(touch ? {hasTouch: true} : {})});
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
  await painted(page);
}

// Waits until the surface on the screen shows the worksheet as it is now: its painter may work
// in a worker, whose frames come on their own.
export const painted = (page) => page.evaluate(() => window.worksheetPage?.painted?.());

// Waits until the page has written away every record of the work handed to it.
export const kept = (page) => page.evaluate(() => window.worksheetPage.keptIdle());

// Every picture of the page is taken of the viewport as it is: a picture beyond it makes
// Chromium lay the page out at another size for it, and a canvas that a worker draws on shows
// grey in the picture until its next frame.

// The surface as shown, as a PNG, without the frame that shows its focus (which pictures
// taken before and after a reload would otherwise differ by).
export async function surfacePicture(page) {
  await painted(page);
  const element = await page.$('#gamen');
  const unframed = await page.addStyleTag({content: '#gamen::after { display: none !important; }'});
  try {
    return await element.screenshot({encoding: 'binary', captureBeyondViewport: false});
  } finally {
    await unframed.evaluate((style) => style.remove());
  }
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
  await painted(page);
  if (page.pixels) return (await page.pixels([[x, y]]))[0];
  const shot = await page.screenshot({clip: {x, y, width: 1, height: 1}, encoding: 'base64', captureBeyondViewport: false});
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

// The sheets the engine prints, as PDF files in a folder of their own, from a print setup as a
// pupil finds it: by default the engines' own, portrait (Chromium's dialog lays the page out on
// the page's own size, as `cssPageSize` does; without it, on the setup's paper; `landscape` a
// landscape setup). Chromium and Firefox print on the sheet that the print style asks for (A4
// landscape) whatever the setup; WebKit on the sheet of its own page setup (webkit.mjs: A4).
export async function openSheets() {
  const folder = mkdtempSync(join(tmpdir(), 'worksheet-sheets-'));
  let count = 0;
  const next = () => join(folder, `sheet-${++count}.pdf`);
  const pdf = async (page, {landscape = false, cssPageSize = true} = {}) => {
    const file = next();
    writeFileSync(file, await page.pdf({format: 'A4', landscape, preferCSSPageSize: cssPageSize}));
    return file;
  };
  return {
    // "印刷" with the name typed into its box: the sheet of the page's window.print().
    async byPrintButton(page, name, setup) {
      let printed;
      if (page.printNextTo) {
        const file = next();
        printed = page.printNextTo(file, setup).then(() => file);
      } else {
        await page.evaluate(() => {
          window.printedByPage = false;
          window.print = () => {
            window.printedByPage = true;
          };
        });
      }
      await click(page, 'Command6');
      await page.waitForSelector('#inputBox[open]');
      await page.keyboard.type(name);
      await page.keyboard.press('Enter');
      if (printed) return printed;
      await page.waitForFunction(() => window.printedByPage === true);
      return pdf(page, setup);
    },
    // The browser's own print (its menu, or a shortcut the page never sees).
    async byBrowser(page, setup) {
      if (!page.menuPrintTo) return pdf(page, setup);
      const file = next();
      await page.menuPrintTo(file, setup);
      return file;
    },
    close: () => rmSync(folder, {recursive: true, force: true}),
  };
}

// The pixels of the page as shown in a rectangle of CSS pixels: {width, height, at(x, y)}, in
// the device's pixels.
export async function pixelsIn(page, {x, y, width, height}) {
  await painted(page);
  const shot = await page.screenshot({clip: {x, y, width, height}, encoding: 'base64', captureBeyondViewport: false});
  return decodePicture(page, shot);
}

// Colours of a PNG file (the desktop program's pictures) at points, decoded by the page.
export async function pictureColours(page, path, points) {
  return coloursOf(page, readFileSync(path).toString('base64'), points);
}

// The colours that the page shows at points, in CSS pixels, from one picture of it.
export async function shownColours(page, points) {
  await painted(page);
  return coloursShownNow(page, points);
}

// The same at once, without waiting for the surface's painter.
export async function coloursShownNow(page, points) {
  const scale = await page.evaluate(() => devicePixelRatio);
  const shot = await page.screenshot({encoding: 'base64'});
  return coloursOf(page, shot, points.map(([x, y]) => [x * scale, y * scale]));
}

function coloursOf(page, base64, points) {
  return page.evaluate(async (base64, points) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.naturalWidth;
    c.height = image.naturalHeight;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0);
    return points.map(([x, y]) => Array.from(ctx.getImageData(Math.floor(x), Math.floor(y), 1, 1).data.slice(0, 3)));
  }, base64, points);
}

async function decodePicture(page, base64) {
  const {w, h, data} = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const w = image.naturalWidth;
    const h = image.naturalHeight;
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0, w, h);
    return {w, h, data: Array.from(ctx.getImageData(0, 0, w, h).data)};
  }, base64);
  return {
    width: w,
    height: h,
    at: (x, y) => {
      const i = (Math.floor(y) * w + Math.floor(x)) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    },
  };
}

// The contrast ratio of two colours, as the accessibility guidelines measure it.
export function contrast(a, b) {
  const luminance = (c) => {
    const [r, g, bl] = c.map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (l1 + 0.05) / (l2 + 0.05);
}

// A picture of the desktop program, from data/screenshots.
export const desktopPicture = (name) => new URL(`../../data/screenshots/${name}`, import.meta.url).pathname;
