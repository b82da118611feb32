// WebKitGTK, the engine of Safari and of every iPad browser, for the browser suites: a bare
// WebKitGTK window (webkit_window.py) on a private Xvfb display, the pupil's pointer and keys as
// real X input through xdotool. Its pages answer the part of puppeteer's Page that the suites
// use, so that one suite runs in every engine.
import {spawn, execFile} from 'node:child_process';
import {createInterface} from 'node:readline';
import {promisify} from 'node:util';
import {fileURLToPath} from 'node:url';

const run = promisify(execFile);
const windowProgram = fileURLToPath(new URL('./webkit_window.py', import.meta.url));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// An X display of its own, large enough for every screen size of the suites.
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1400x1100x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
  // No display left behind by a suite that ends early.
  const stop = () => xvfb.kill();
  process.on('exit', stop);
  return {xvfb, display, stop};
}

// A key code that Xvfb's keyboard leaves without a symbol.
const kSpareKey = 248;
const BUTTONS = {left: 1, middle: 2, right: 3, back: 8, forward: 9};
const KEYS = {Enter: 'Return', Escape: 'Escape', Control: 'ctrl', Shift: 'shift', Alt: 'alt', Meta: 'super',
  Tab: 'Tab', Space: 'space', ' ': 'space', Backspace: 'BackSpace'};
const keyName = (key) => KEYS[key] ?? key;

class WebKitPage {
  constructor(display) {
    this.display = display;
    this.viewport = {width: 1351, height: 700};
    this.listeners = {pageerror: []};
    this.nextId = 1;
    this.waiting = new Map();
    this.at = [0, 0];
    this.child = spawn('/usr/bin/python3', [windowProgram], {
      stdio: ['pipe', 'pipe', 'inherit'],
      env: {...process.env, DISPLAY: display, GDK_BACKEND: 'x11'},
    });
    this.ready = new Promise((resolve) => {
      createInterface({input: this.child.stdout}).on('line', (line) => {
        const m = JSON.parse(line);
        if (m.ready) resolve();
        else if (m.pageError !== undefined) this.listeners.pageerror.forEach((f) => f(new Error(m.pageError)));
        else {
          const w = this.waiting.get(m.id);
          this.waiting.delete(m.id);
          if (m.error) w?.reject(new Error(m.error));
          else w?.resolve(m.value);
        }
      });
    });
    const xdo = (...args) => run('xdotool', args.map(String), {env: {...process.env, DISPLAY: display}});
    const xmodmap = (...args) => run('xmodmap', args, {env: {...process.env, DISPLAY: display}});
    // X input reaches the page through the window's event loop: let it arrive before the next
    // question to the page.
    const settle = async () => {
      await sleep(25);
      // A page that is printing answers no script.
      await this.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r)))).catch(() => sleep(100));
    };
    const page = this;
    this.mouse = {
      async move(x, y, {steps = 1} = {}) {
        const [x0, y0] = page.at;
        const path = [];
        for (let i = 1; i <= steps; ++i) {
          path.push('mousemove', Math.round(x0 + ((x - x0) * i) / steps), Math.round(y0 + ((y - y0) * i) / steps));
        }
        page.at = [x, y];
        await xdo(...path);
        await settle();
      },
      async down({button = 'left'} = {}) {
        await xdo('mousedown', BUTTONS[button]);
        await settle();
      },
      async up({button = 'left'} = {}) {
        await xdo('mouseup', BUTTONS[button]);
        await settle();
      },
      async click(x, y, {button = 'left'} = {}) {
        page.at = [x, y];
        await xdo('mousemove', Math.round(x), Math.round(y), 'click', BUTTONS[button]);
        await settle();
      },
    };
    this.keyboard = {
      // A character that no key of the keyboard gives goes to a spare key first (xdotool's own
      // mapping of one for a moment can be undone before the window reads the key). Each
      // character is typed once the field shows the one before it.
      async type(text) {
        let shown = await page.evaluate(() => document.activeElement?.value ?? null);
        for (const ch of text) {
          const code = ch.codePointAt(0);
          if (code > 0x7e) {
            await xmodmap('-e', `keycode ${kSpareKey} = U${code.toString(16).toUpperCase().padStart(4, '0')}`);
          }
          await xdo('type', ch);
          if (shown === null) {
            await sleep(50);
          } else {
            shown += ch;
            await page.waitForFunction((t) => document.activeElement?.value === t, {timeout: 5000}, shown);
          }
        }
        await settle();
      },
      async press(key) {
        await xdo('key', keyName(key));
        await settle();
      },
      async down(key) {
        await xdo('keydown', keyName(key));
      },
      async up(key) {
        await xdo('keyup', keyName(key));
        await settle();
      },
    };
  }

  send(message) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject});
      this.child.stdin.write(`${JSON.stringify({id, ...message})}\n`);
    });
  }

  on(type, listener) {
    this.listeners[type]?.push(listener);
  }

  async setViewport({width, height}) {
    this.viewport = {width, height};
    if (this.loaded) await this.send({op: 'resize', width, height});
  }

  async goto(url) {
    await this.ready;
    await this.send({op: 'open', url, width: this.viewport.width, height: this.viewport.height});
    this.loaded = true;
  }

  // As puppeteer's: `fn` runs before the page's own scripts in every page loaded after this.
  async evaluateOnNewDocument(fn, ...args) {
    await this.ready;
    await this.send({op: 'startScript', source: `(${fn})(...${JSON.stringify(args)});`});
  }

  async evaluate(fn, ...args) {
    const body = `const a = JSON.parse(args); const v = await (${fn})(...a); return JSON.stringify(v ?? null);`;
    return JSON.parse(await this.send({op: 'eval', body, args}));
  }

  async waitForFunction(fn, {timeout = 30000} = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() > end) throw new Error(`waiting for ${fn} timed out`);
      await sleep(50);
    }
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(s, ...a) => (${fn})(document.querySelector(s), ...a)`, selector, ...args);
  }

  focus(selector) {
    return this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  async click(selector, options) {
    const [x, y] = await this.evaluate((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, selector);
    await this.mouse.click(x, y, options);
  }

  waitForSelector(selector, options) {
    return this.waitForFunction((s) => document.querySelector(s) !== null, options, selector);
  }

  // The colours shown at page points, from the view's own snapshot.
  pixels(points) {
    return this.send({op: 'pixels', points});
  }

  // As puppeteer's: a PNG of the page as shown, or of a part of it.
  async screenshot({clip, encoding} = {}) {
    const png = await this.send({op: 'screenshot', clip});
    return encoding === 'base64' ? png : Buffer.from(png, 'base64');
  }

  // The next window.print() of the page goes to this PDF file; resolves when it is written.
  // The page setup is A4, portrait unless `landscape`.
  printNextTo(file, {landscape = false} = {}) {
    return this.send({op: 'printTo', file, landscape});
  }

  // The browser's own print (its menu, Ctrl+P of MiniBrowser), without the page's "印刷".
  menuPrintTo(file, {landscape = false} = {}) {
    return this.send({op: 'menuPrint', file, landscape});
  }

  async close() {
    this.child.stdin.end();
    await new Promise((r) => {
      if (this.child.exitCode !== null) r();
      else this.child.on('exit', r);
    });
  }
}

// One display for a suite; the window of a new page replaces the last one's, as the suites use
// one page at a time.
export async function launchWebKit() {
  const {display, stop} = await startDisplay();
  let current = null;
  return {
    async newPage() {
      await current?.close();
      current = new WebKitPage(display);
      await current.ready;
      return current;
    },
    async close() {
      await current?.close();
      stop();
      process.off('exit', stop);
    },
  };
}
