// The pupil's work outlives a reloaded tab and a browser that is killed: the page keeps it in
// the browser's IndexedDB after every action and opens it again. "終了" ends it for good; a
// browser that keeps nothing says so once; two tabs keep their work apart; a record of a newer
// version is left where it is for that version.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {rmSync} from 'node:fs';
import {
  openBrowser, openWorksheet, waitUntilReady, makeProfile, STORAGE_BLOCKED, click, clickSurface,
  drag, state, field, kept, surfacePicture, inkAt,
} from './support.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => env?.close());

const opened = (page) => page.evaluate(() => window.worksheetPage.opened);
const fromPicture = (page) => page.evaluate(() => window.worksheetPage.inkFromPicture);

// Ink kept as the background by a print with a name, ink drawn after it in another colour, a
// straight line and the figure's first step: every kind of thing the record holds.
async function doSomeWork(page) {
  await page.evaluate(() => {
    window.print = () => {};
  });
  await click(page, 'Command3');
  await drag(page, [100, 200], [220, 260]);
  await click(page, 'Command6');
  await page.waitForSelector('#inputBox[open]');
  await page.keyboard.type('はなこ');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  await click(page, 'Option1_5');
  await drag(page, [120, 400], [260, 330]);
  await click(page, 'Command5');
  await drag(page, [600, 100], [900, 150]);
  await click(page, 'Command4');
  await clickSurface(page, 400, 300);
  await kept(page);
}

// The worksheet's values but for the pointer's last place, which moves between actions.
const work = async (page) => (await state(page)).replace(/^state\.last[XY] .*\n/gm, '');

async function reload(page) {
  await page.reload({waitUntil: 'load'});
  await waitUntilReady(page);
}

// The page's store as the page finds it: put a value (an array stands for bytes) under a key,
// get one (bytes come back as {bytes}), or every key.
const store = (page, action, ...args) => page.evaluate(async (action, args) => {
  const db = await new Promise((done) => {
    const r = indexedDB.open('worksheet');
    r.onsuccess = () => done(r.result);
  });
  const t = db.transaction('work', 'readwrite').objectStore('work');
  const value = (v) => (Array.isArray(v) ? new Uint8Array(v) : v);
  const r = action === 'put' ? t.put(value(args[0]), args[1]) : action === 'get' ? t.get(args[0]) : t.getAllKeys();
  const result = await new Promise((done) => {
    r.onsuccess = () => done(r.result);
  });
  db.close();
  return result instanceof Uint8Array ? {bytes: Array.from(result)} : result;
}, action, args);

test('a reloaded tab opens the work as it was, and the pupil goes on from there', async () => {
  const page = await openWorksheet(env);
  assert.equal(await opened(page), 'fresh');
  await doSomeWork(page);
  const dump = await work(page);
  const picture = await surfacePicture(page);

  await reload(page);
  assert.equal(await opened(page), 'restored');
  assert.equal(await work(page), dump, 'every value as it was');
  assert.ok((await surfacePicture(page)).equals(picture), 'the same pixels of the surface');
  // A while after the last action a picture of the ink is kept beside the record, and the
  // next opening shows it instead of drawing every segment: the same pixels.
  assert.equal(await fromPicture(page), false);
  await new Promise((done) => setTimeout(done, 2500));
  await kept(page);
  await reload(page);
  assert.equal(await fromPicture(page), true);
  assert.ok((await surfacePicture(page)).equals(picture), 'the same pixels from the picture');

  // Going on: a right press clears back to the background the print kept; undo brings the ink
  // back; the history before the reload is gone.
  await clickSurface(page, 50, 50, {button: 'right'});
  assert.deepEqual(await inkAt(page, 160, 365), [255, 255, 255], 'the green ink cleared');
  assert.notDeepEqual(await inkAt(page, 160, 230), [255, 255, 255], 'the red kept as background');
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  // The pointer last again, beside the surface: the keyboard's cursor is not shown.
  await page.mouse.move(1, 1);
  assert.ok((await surfacePicture(page)).equals(picture), 'undone to what was kept, no further');
  // The picture is of another record now: not shown.
  await clickSurface(page, 50, 50, {button: 'right'});
  await kept(page);
  const cleared = await surfacePicture(page);
  await reload(page);
  assert.equal(await fromPicture(page), false);
  assert.ok((await surfacePicture(page)).equals(cleared), 'the cleared ink, not the old picture');
  assert.deepEqual(page.errors, []);
});

// The record of the last action is on its way when the tab goes (the one of the action before
// it still being written, as with much ink): the page writes it as the tab is hidden, frozen
// or left, and commits every write at once.
test('the last action before a reload, a closed tab or a frozen tab thrown away is kept', async () => {
  const context = await env.browser.createBrowserContext();
  let page = await openWorksheet(env, {context});
  const replay = (p, script) => p.evaluate((s) => window.worksheetPage.replay(s, {dumps: false}), script);
  let ink = 'click Command3\ndown 1 0 100 100\n';
  for (let i = 0; i < 100000; ++i) ink += `move 1 0 ${100 + (i % 800)} ${100 + ((Math.floor(i / 800) * 3) % 500)}\n`;
  await replay(page, `${ink}up 1 0 100 100\nclick Command3`);
  await click(page, 'Command4');
  await replay(page, 'down 1 0 300 250\nup 1 0 300 250');
  await kept(page);
  const placeOfP = (p) => p.evaluate(() => window.worksheetPage.scene().Shape4.left + 4.5);
  const ways = {
    'frozen tab thrown away': async (cdp) => {
      await cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
      await page.close();
      page = await openWorksheet(env, {context});
    },
    reload: async () => reload(page),
    'closed tab': async () => {
      await page.close();
      page = await openWorksheet(env, {context});
    },
  };
  let at = 300;
  for (let round = 0; round < 9; ++round) {
    const [way, leave] = Object.entries(ways)[Math.floor(round / 3)];
    const x = 330 + round * 30;
    const cdp = await page.createCDPSession();
    // Two drags of P in one turn of the page: the second's record waits for the first's.
    await replay(page, `down 1 0 ${at} 250\nmove 1 0 ${x - 10} 250\nup 1 0 ${x - 10} 250\n` +
                       `down 1 0 ${x - 10} 250\nmove 1 0 ${x} 250\nup 1 0 ${x} 250`);
    await leave(cdp);
    assert.equal(await opened(page), 'restored', `${way}, round ${round}`);
    const p = await placeOfP(page);
    assert.ok(Math.abs(p - x) <= 1, `${way}, round ${round}: P at ${p}, where the last drag left it`);
    at = x;
  }
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a killed browser, started again on its profile, opens the work as it was', async () => {
  const profile = makeProfile();
  let first = await openBrowser({profile});
  const port = Number(new URL(first.url).port);
  try {
    const page = await openWorksheet(first, {context: first.browser.defaultBrowserContext()});
    await doSomeWork(page);
    const dump = await work(page);
    const picture = await surfacePicture(page);
    await first.kill();
    first = null;

    const again = await openBrowser({profile, port});
    try {
      const page2 = await openWorksheet(again, {context: again.browser.defaultBrowserContext()});
      assert.equal(await opened(page2), 'restored');
      assert.equal(await work(page2), dump);
      assert.ok((await surfacePicture(page2)).equals(picture), 'the same pixels of the surface');
      assert.deepEqual(page2.errors, []);
    } finally {
      await again.close();
    }
  } finally {
    await first?.close();
    rmSync(profile, {recursive: true, force: true});
  }
});

test('after 終了 a reload shows the initial screen', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command3');
  await drag(page, [100, 300], [200, 300]);
  await click(page, 'Command4');
  await kept(page);
  await click(page, 'Command2');
  await kept(page);
  await reload(page);
  assert.equal(await opened(page), 'fresh');
  assert.equal(field(await state(page), 'state.stage'), '0');
  assert.deepEqual(await inkAt(page, 150, 300), [255, 255, 255], 'no ink');
  assert.deepEqual(page.errors, []);
});

// A damaged record opens the initial screen; so does a value that is no record at all (bytes
// are what the page writes). Either is kept under a key of its own, as it was found.
test('a record that opens nothing, or a value that is none, is set aside, never deleted', async () => {
  const page = await openWorksheet(env);
  await click(page, 'Command4');
  await kept(page);
  const slot = await page.evaluate(() => window.worksheetPage.slot());
  const found = [
    [[1, 2, 3, 4, 5], 'refused'],
    ['作業', 'fresh'],
    [42, 'fresh'],
    [{stage: 3, ink: [1, 2]}, 'fresh'],
  ];
  for (const [value, how] of found) {
    const before = new Set(await store(page, 'keys'));
    await store(page, 'put', value, `slot-${slot}`);
    await reload(page);
    assert.equal(await opened(page), how, JSON.stringify(value));
    assert.equal(field(await state(page), 'state.stage'), '0', 'the initial screen');
    await click(page, 'Command4');
    await kept(page);
    const aside = (await store(page, 'keys')).filter((k) => !before.has(k) && k.startsWith(`refused-slot-${slot}-`));
    assert.equal(aside.length, 1, `set aside: ${JSON.stringify(value)}`);
    const kept_ = await store(page, 'get', aside[0]);
    assert.deepEqual(kept_, Array.isArray(value) ? {bytes: value} : value, 'as it was found');
    assert.ok((await store(page, 'get', `slot-${slot}`)).bytes, 'the slot holds the new record');
  }
  assert.deepEqual(page.errors, []);
});

// A record of a newer version of the worksheet (its version, after the mark "IAWK", is beyond
// this one's) cannot be opened here but is no damage: it stays in its slot as it is, for that
// version, and the tab keeps its work in the next free slot.
const NEWER_TEXT = '前の作業は、新しい版のワークシートで保存されていたので、ここでは開けません。' +
  '消さずに残してあるので、新しい版のワークシートで開くと続きができます。';
const slotOf = (page) => page.evaluate(() => window.worksheetPage.slot());
async function newerRecord(page) {
  await click(page, 'Command4');
  await kept(page);
  const {bytes} = await store(page, 'get', `slot-${await slotOf(page)}`);
  assert.deepEqual(bytes.slice(0, 4), [...Buffer.from('IAWK')]);
  bytes[4] += 1;  // the version, a little-endian u16
  return bytes;
}
async function toldOnce(page, text) {
  await page.waitForSelector('#messageBox[open]');
  assert.equal(await page.$eval('#messageBoxTitle', (t) => t.textContent), '作業の保存');
  assert.equal(await page.$eval('#messageBox .text', (t) => t.textContent), text);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
}
const noBox = async (page) => {
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await page.$('dialog[open]'), null, 'told once only');
};

test('a record of a newer version stays in its slot; the work is kept in another one', async () => {
  const context = await env.browser.createBrowserContext();
  const page = await openWorksheet(env, {context});
  const newer = await newerRecord(page);
  // Two of them, in this tab's slot and the next: the tab passes over both.
  const [first, second] = [await slotOf(page), await slotOf(page) + 1];
  await store(page, 'put', newer, `slot-${first}`);
  await store(page, 'put', newer, `slot-${second}`);
  const untouched = async () => {
    for (const s of [first, second]) assert.deepEqual(await store(page, 'get', `slot-${s}`), {bytes: newer});
    assert.deepEqual((await store(page, 'keys')).filter((k) => k.startsWith('refused-')), [], 'nothing set aside');
  };
  await reload(page);
  await toldOnce(page, NEWER_TEXT);
  assert.equal(await opened(page), 'fresh');
  assert.equal(field(await state(page), 'state.stage'), '0', 'the initial screen');
  const slot = await slotOf(page);
  assert.ok(![first, second].includes(slot), `kept in slot ${slot}, another one`);
  // The slots passed over are free for the newer version in another tab.
  const held = await page.evaluate(async () => (await navigator.locks.query()).held.map((l) => l.name));
  assert.deepEqual(held, [`worksheet-slot-${slot}`]);
  await click(page, 'Command4');
  await clickSurface(page, 500, 250);
  await kept(page);
  await noBox(page);
  const dump = await work(page);
  await untouched();

  await reload(page);
  assert.equal(await opened(page), 'restored');
  assert.equal(await slotOf(page), slot);
  assert.equal(await work(page), dump, 'the work done beside the newer records');
  await noBox(page);
  await untouched();
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A browser without Web Locks has one slot: with a newer record there it keeps nothing, and
// says so at the first keep.
test('with one slot only, a newer record is never written over: the page keeps nothing', async () => {
  const context = await env.browser.createBrowserContext();
  const page = await openWorksheet(env, {context, beforeLoad: [() => {
    Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined});
  }]});
  const newer = await newerRecord(page);
  await store(page, 'put', newer, 'slot-0');
  await reload(page);
  await toldOnce(page, NEWER_TEXT);
  await click(page, 'Command4');
  await toldOnce(page, '作業を保存できませんでした。このまま続けられますが、ワークシートが急に終わったときは、' +
    'それまでの作業は残りません。');
  assert.equal(field(await state(page), 'state.stage'), '1', 'the worksheet works');
  await clickSurface(page, 500, 250);
  await kept(page);
  await noBox(page);
  assert.deepEqual(await store(page, 'get', 'slot-0'), {bytes: newer});
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('two tabs keep their work apart', async () => {
  const context = await env.browser.createBrowserContext();
  const a = await openWorksheet(env, {context});
  await click(a, 'Command4');
  await clickSurface(a, 300, 300);
  await kept(a);
  const b = await openWorksheet(env, {context});
  assert.equal(await opened(b), 'fresh', 'the second tab does not open the first one\'s work');
  assert.notEqual(await b.evaluate(() => window.worksheetPage.slot()),
                  await a.evaluate(() => window.worksheetPage.slot()));
  await click(b, 'Command4');
  await clickSurface(b, 700, 400);
  await kept(b);
  const dumpA = await work(a);
  const dumpB = await work(b);
  assert.notEqual(field(dumpA, 'state.ptPX'), field(dumpB, 'state.ptPX'));
  await reload(a);
  await reload(b);
  assert.equal(await work(a), dumpA, 'the first tab\'s work');
  assert.equal(await work(b), dumpB, 'the second tab\'s work');
  // A tab closed keeps its work for the next tab that opens.
  await a.close();
  const c = await openWorksheet(env, {context});
  assert.equal(await opened(c), 'restored');
  assert.equal(await work(c), dumpA);
  await b.close();
  await c.close();
});

test('where the browser keeps nothing, a box says so once and the worksheet works', async () => {
  const blocked = await openBrowser({preferences: STORAGE_BLOCKED});
  try {
    const page = await openWorksheet(blocked, {context: blocked.browser.defaultBrowserContext()});
    await click(page, 'Command4');
    await page.waitForSelector('#messageBox[open]');
    assert.equal(await page.$eval('#messageBoxTitle', (t) => t.textContent), '作業の保存');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    await clickSurface(page, 400, 300);
    await click(page, 'Command1');
    await click(page, 'Command3');
    await drag(page, [100, 300], [200, 300]);
    await kept(page);
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await page.$('dialog[open]'), null, 'told once only');
    assert.equal(field(await state(page), 'state.memoOn'), '1');
    assert.deepEqual(await inkAt(page, 150, 300), [255, 0, 0]);
    assert.deepEqual(page.errors, []);
  } finally {
    await blocked.close();
  }
});

test('a store that never answers is given up: the worksheet opens, and says it keeps nothing', async () => {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    indexedDB.open = () => ({});  // a request whose answer never comes
  });
  await page.setViewport({width: 1351, height: 700});
  await page.goto(env.url, {waitUntil: 'load'});
  await waitUntilReady(page);
  assert.equal(await opened(page), 'fresh');
  await click(page, 'Command4');
  await page.waitForSelector('#messageBox[open]');
  assert.equal(await page.$eval('#messageBoxTitle', (t) => t.textContent), '作業の保存');
  await page.keyboard.press('Enter');
  assert.equal(field(await state(page), 'state.stage'), '1');
});
