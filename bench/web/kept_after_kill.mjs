// How long after an action a browser that is killed (a crash, the power cut of a Chromebook
// without battery comes close) may still lose it: Chromium on a profile of its own, P dragged,
// the whole browser killed with SIGKILL a given number of milliseconds after the release, then
// started again on the profile; was the drag kept? Tries each delay in turns.
//   node bench/web/kept_after_kill.mjs [TRIES] [DELAYS...]   (default 8 tries of 0 2 5 10 20 40)
// Prints one line per delay: "kill_after_MS_ms_lost LOST/TRIES".
import {rmSync} from 'node:fs';
import {openBrowser, openWorksheet, kept, makeProfile} from '../../tests/browser/support.mjs';

const [tries = 8, ...given] = process.argv.slice(2).map(Number);
const delays = given.length > 0 ? given : [0, 2, 5, 10, 20, 40];
// WORKSHEET_INK_SEGMENTS: that much ink drawn first, so that the record is of that size.
const segments = Number(process.env.WORKSHEET_INK_SEGMENTS ?? 0);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const placeOfP = (page) => page.evaluate(() => window.worksheetPage.scene().Shape4.left + 4.5);

async function lostAfter(delay) {
  const profile = makeProfile(undefined, 'chromium');
  try {
    const first = await openBrowser({engine: 'chromium', profile});
    const port = Number(new URL(first.url).port);
    const page = await openWorksheet(first, {context: first.browser.defaultBrowserContext()});
    await page.evaluate((segments) => {
      let ink = 'click Command3\ndown 1 0 100 100\n';
      for (let i = 0; i < segments; ++i) ink += `move 1 0 ${100 + (i % 800)} ${100 + ((i >> 4) % 500)}\n`;
      ink += 'up 1 0 100 100\nclick Command3\n';
      return window.worksheetPage.replay(`${segments ? ink : ''}click Command4\ndown 1 0 300 250\nup 1 0 300 250`, {dumps: false});
    }, segments);
    await kept(page);
    // The drag's release and, in the same turn of the page, the time it ended.
    await page.evaluate(() => window.worksheetPage.replay('down 1 0 300 250\nmove 1 0 500 250\nup 1 0 500 250', {dumps: false}));
    await sleep(delay);
    await first.kill();
    const again = await openBrowser({engine: 'chromium', profile, port});
    try {
      const page2 = await openWorksheet(again, {context: again.browser.defaultBrowserContext()});
      return Math.abs((await placeOfP(page2)) - 500) > 1;
    } finally {
      await again.close();
    }
  } finally {
    rmSync(profile, {recursive: true, force: true});
  }
}

const lost = new Map(delays.map((d) => [d, 0]));
for (let t = 0; t < tries; ++t) {
  for (const d of delays) if (await lostAfter(d)) lost.set(d, lost.get(d) + 1);
}
for (const [d, n] of lost) console.log(`kill_after_${d}_ms_lost ${n}/${tries}`);
