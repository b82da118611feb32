// The page's shell: loads the core, lays the window out from the core's layout table, sends the
// pupil's input to the core's handlers and shows the core's data after each of them; keeps the
// pupil's work in the browser (keeping.js) and opens the worksheet from it.

import createWorksheetModule from './worksheet.js';
import {Controls} from './controls.js';
import {inputBox, showErrorMessage} from './dialogs.js';
import {Keeping} from './keeping.js';
import {SceneView} from './scene_view.js';
import {Surface, startSurfaceWorker} from './surface.js';
import {returnClicksFocusedControl} from './return_key.js';
import {takeTapsBesideControls} from './finger_targets.js';
import {prepareForPrint} from './print_sheet.js';
import {SurfaceKeys} from './surface_keys.js';

const POINTER_DOWN = 0;
const POINTER_MOVE = 1;
const POINTER_UP = 2;
const PICTURE_AFTER_MS = 1500;

let surface = null;
let surfaceKeys = null;
let controls = null;
let ended = false;
// A handler waiting for a box or the print: nothing may call into the core until it returns
// (the core's stack is put aside while it waits). So too while the worksheet is being opened.
let busy = true;

// Boxes that the core opens of its own, by the export that opens each (a record that the
// browser would not keep; a record of a newer version left in its slot): the core tells the
// pupil once, when no handler runs.
const toTell = new Set();
function tellSoon(name) {
  toTell.add(name);
  if (!busy) setTimeout(tellWaiting);
}
const keeping = new Keeping(() => tellSoon('wsKeepingFailed'));

// The operations the core calls on its platform (web_platform.cpp).
const shell = {
  showErrorMessage: (text, title) => showErrorMessage(text, title),
  inputBox: (prompt, title) => inputBox(prompt, title),
  // The print style's page is A4 landscape, the orientation the core asks for.
  // The browser's print dialog, which also offers to save a PDF, stands in for the default
  // printer. The page's print style puts the worksheet alone on one A4 landscape page.
  async printWindow(name, shown) {
    surface.showName(name, shown);
    await nextFrame();
    window.print();
  },
  endProgram() {
    ended = true;
  },
  keepWork(bytes) {
    keeping.keep(bytes);
    pictureSoon(bytes);
  },
  forgetWork: () => keeping.forget(),
};

// The module and the kept work are fetched side by side.
const [core, found] = await Promise.all([createWorksheetModule({shell}), keeping.open()]);
const call = (name, ...args) =>
  core.ccall(name, null, args.map(() => 'number'), args);
// On the way of every pointer move the core's functions are called as they are, without
// ccall's handling of each argument.
const corePointer = (...args) => core._wsPointer(...args);
const json = (name) => JSON.parse(core.UTF8ToString(core.ccall(name, 'number', [], [])));

// The work the tab left behind. A record of a newer version of the worksheet stays in its slot
// for that version, and the tab goes on in another slot (which may hold one too); the pupil is
// told once, when the worksheet is shown.
let kept = found;
let opened = startCore(kept);
while (opened === 3) {
  toTell.add('wsKeptWorkOfNewerVersionLeft');
  kept = await keeping.passOver();
  opened = startCore(kept);
}
busy = false;

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

let framePending = false;
function paintSoon() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(paintPending);
}
function paintPending() {
  if (!framePending) return;
  framePending = false;
  // While a handler waits, the frame is left: the handler's end shows everything.
  if (!busy) {
    surface.showInk();
    showScene();
  }
}

// speak: whether the core's new words go to the screen reader (see commandClick).
function showAll({speak = true} = {}) {
  controls.show(json('wsControls'));
  surface.showInk();
  showScene();
  surfaceKeys?.show({speak});
}

// The objects on the surface, read in place from the core's table; drawn when they changed.
let sceneView = new SceneView();
function showScene() {
  const at = core._wsSceneTable();
  const {changed, textsChanged} = sceneView.take(core.HEAP32, core.HEAPF32, at,
    () => JSON.parse(core.UTF8ToString(core.ccall('wsSceneTexts', 'number', [], []))));
  surface.show(sceneView, {changed, all: textsChanged});
}

function afterHandler(options) {
  if (ended) {
    showEnded();
  } else {
    fit();
    showAll(options);
    if (toTell.size > 0) tellWaiting();
  }
}

// What the core says to draw of its ink, read in place from the module's memory.
function inkOfCore(canvases) {
  const answer = core._wsInk(canvases) >> 2;
  const [draw, count, backgroundSegments, at, step, begins, before, left, top, right, bottom] =
    core.HEAP32.subarray(answer, answer + 11);
  return {draw, backgroundSegments, segments: core.HEAPF32.subarray(at >> 2, (at >> 2) + count * 6),
    step, begins, before, box: {left, top, right, bottom}};
}

// A while after the last record, when the page is idle and the ink on the canvas is that of the
// record, a picture of it is kept beside it.
let pictureTimer = 0;
function pictureSoon(record) {
  clearTimeout(pictureTimer);
  pictureTimer = setTimeout(() => {
    const idle = window.requestIdleCallback ?? ((f) => setTimeout(f));
    idle(() => {
      if (ended) return;
      if (busy || activePointer !== null || framePending) {
        pictureSoon(record);
        return;
      }
      surface.showInk();
      showScene();
      const scale = surface.inkScale;
      surface.inkPicture().then((picture) => {
        if (picture && !ended) keeping.keepPicture(record, scale, picture);
      });
    });
  }, PICTURE_AFTER_MS);
}

async function tellWaiting() {
  const [name] = toTell;
  if (busy || ended || name === undefined) return;
  toTell.delete(name);
  busy = true;
  try {
    await core.ccall(name, null, [], [], {async: true});
  } finally {
    busy = false;
  }
  afterHandler();
}

// Opens the worksheet in the core from a record (a Uint8Array) or from nothing (null); 0 fresh,
// 1 restored, 2 the record refused, 3 fresh beside a record of a newer version.
function startCore(record) {
  let at = 0;
  const size = record ? record.length : 0;
  // A record found, even an empty one, is for the core to judge.
  if (record) {
    at = core.ccall('wsAllocate', 'number', ['number'], [size]);
    core.HEAPU8.set(record, at);
  }
  return core.ccall('wsStart', 'number', ['number', 'number'], [at, size]);
}
function showNewWorksheet() {
  sceneView = new SceneView();
  surface.wipe();
  surface.setInkSource(inkOfCore);
}

// The handlers, as the page's controls and the scripted tests call them.
async function commandClick(row) {
  if (busy || ended) return;
  busy = true;
  try {
    await core.ccall('wsCommandClick', null, ['number'], [row], {async: true});
  } finally {
    busy = false;
  }
  // The steps that wait for the surface hand it the keys: a frame later, so that a screen
  // reader has the surface's new description before the focus arrives (a change of the
  // focused element's description is spoken again). The focus arriving speaks that
  // description, which holds all the step's words say: they are not spoken besides.
  const focusesSurface = layout.commands[row]?.focusesSurface;
  afterHandler({speak: !focusesSurface});
  if (!ended && focusesSurface) {
    await nextFrame();
    await nextFrame();
    if (!ended && !busy) gamen.focus({preventScroll: true});
  }
}
function optionClick(row) {
  if (busy || ended) return;
  call('wsOptionClick', row);
  afterHandler();
}
function checkClick(row) {
  if (busy || ended) return;
  call('wsCheckClick', row);
  afterHandler();
}
function pointer(kind, button, shift, x, y) {
  if (busy || ended) return;
  corePointer(kind, button, shift, Math.fround(x), Math.fround(y));
  if (kind === POINTER_MOVE) {
    paintSoon();  // a move changes only what stands on the surface
  } else {
    afterHandler();
  }
}

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo (⌘ on an iPad's or a Mac's keyboard), wherever
// the focus is; a box's text field keeps its own. Ctrl+P is "印刷", so that the page is never
// printed without the pupil's name.
function undo() {
  if (busy || ended) return;
  if (core.ccall('wsUndo', 'number', [], [])) showAll();
}
function redo() {
  if (busy || ended) return;
  if (core.ccall('wsRedo', 'number', [], [])) showAll();
}
document.addEventListener('keydown', (e) => {
  if (!(e.ctrlKey || e.metaKey) || e.altKey || busy || ended) return;
  const key = e.key.toLowerCase();
  if (key === 'z' && !e.shiftKey) undo();
  else if (key === 'y' || (key === 'z' && e.shiftKey)) redo();
  else if (key === 'p' && !e.shiftKey) commandClick(printRow);
  else return;
  e.preventDefault();
});

function start() {
  ended = false;
  startCore(null);
  showNewWorksheet();
  document.getElementById('ended').hidden = true;
  const worksheetWindow = document.getElementById('window');
  worksheetWindow.hidden = false;
  showAll();
  // The focus leaves the button that started the worksheet, hidden now, for the worksheet
  // itself, so that Tab walks through its controls from the first (WebKit would keep it on the
  // hidden button, from where Tab leaves the page).
  worksheetWindow.tabIndex = -1;
  worksheetWindow.focus({preventScroll: true});
}

function showEnded() {
  document.getElementById('window').hidden = true;
  document.getElementById('ended').hidden = false;
  document.getElementById('fresh').focus();
}

// --- the window ----------------------------------------------------------------------------

const layout = json('wsLayout');
const printRow = layout.commands.findIndex((row) => row.name === 'Command6');
const form = document.getElementById('Form1');
controls = new Controls(form, layout, {command: commandClick, option: optionClick, check: checkClick});
returnClicksFocusedControl(form);
const gamen = document.getElementById('gamen');
surface = new Surface(gamen, layout.surface, {repaint: paintSoon});
takeTapsBesideControls(form, gamen);
prepareForPrint(gamen, () => surface.sceneSize);
const byId = (id) => document.getElementById(id);
surfaceKeys = new SurfaceKeys(gamen, byId('surfaceWords'), byId('surfaceNews'), surface, {
  key(key, shift) {
    if (busy || ended) return;
    const kControlsChanged = 2;
    // Most keys change only what stands on the surface (a straight line ended ticks its box).
    if (!(core._wsSurfaceKey(key, shift ? 1 : 0) & kControlsChanged)) {
      paintSoon();
      surfaceKeys.show();
    } else {
      afterHandler();
    }
  },
  // A box that closes gives the focus back to the surface while the handler that opened it
  // still waits (Ctrl+P on the surface): the core is asked nothing then, and the handler's end
  // shows the marks.
  focused() {
    if (busy || ended) return;
    call('wsSurfaceFocused');
    surfaceKeys.show();
  },
  focusLost() {
    if (busy || ended) return;
    call('wsSurfaceFocusLost');
    afterHandler();
  },
  marks: () => json('wsKeyboardMarks'),
  // Nothing while a handler waits for a box: its end shows the words.
  words: () => (busy || ended ? null : core.UTF8ToString(core.ccall('wsDescription', 'number', [], []))),
  announcementRevision: () => core._wsAnnouncementRevision(),
  announcementWords: () => core.UTF8ToString(core._wsAnnouncement()),
});

// Uniformly scaled to fit the browser window, centred; the surface at the device's resolution.
// A window taller than wide (a tablet held upright) has the controls at their upright places,
// around a surface across the width.
function fit() {
  const upright = window.innerHeight > window.innerWidth;
  form.classList.toggle('upright', upright);
  const {width: w, height: h} = upright ? layout.uprightClient : layout.client;
  const scale = Math.min(window.innerWidth / w, window.innerHeight / h);
  const s = scale > 0 && Number.isFinite(scale) ? scale : 1;
  form.style.transform = `scale(${s})`;
  form.style.left = `${Math.max(0, (window.innerWidth - w * s) / 2)}px`;
  form.style.top = `${Math.max(0, (window.innerHeight - h * s) / 2)}px`;
  // The surface at a new resolution draws the core's ink anew: while a handler waits for a
  // box (a tablet turned while the name is asked), that waits for the handler's end.
  if (!busy) surface.setPixelScale(Math.min(8, s * (window.devicePixelRatio || 1)));
}
fit();
window.addEventListener('resize', fit);
// A change of the device's pixel ratio (another screen, the browser's zoom) fires no resize
// everywhere.
matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener?.('change', fit);

// The window's load event, or the work the tab left behind.
showNewWorksheet();
if (opened === 2) keeping.setAside(kept);
// A worksheet full of ink is drawn from the picture of it that the page kept with the record,
// when there is one of this very record at this resolution: far quicker than every segment.
const picture = opened === 1 ? keeping.pictureOf(kept, surface.inkScale) : null;
if (picture) surface.showPicture(picture);
showAll();
if (opened === 1 && !picture) pictureSoon(kept);
// When the first frame with the circle has been painted (the web benchmark reads it).
const firstFrame = surface.painted({fonts: false}).then(() => performance.mark('first-frame-with-circle'));
firstFrame.then(tellWaiting);
// Then the painter's worker starts, and takes over when it is there: nothing of it competes
// with the first frame.
const surfaceSettled = firstFrame.then(startSurfaceWorker).then((worker) => worker && surface.handOver(worker));

// --- pointer input on the surface ----------------------------------------------------------

// Mouse buttons as the core counts them: 1 left, 2 right, 4 middle. A touch and a pen's tip
// arrive as the left button (button 0, buttons 1), as pointer events give them.
const BUTTON_OF_PRESS = {0: 1, 1: 4, 2: 2};
let activePointer = null;
let activeButton = 0;

function surfacePoint(e) {
  const r = gamen.getBoundingClientRect();
  return [
    ((e.clientX - r.left) * layout.gamen.width) / r.width,
    ((e.clientY - r.top) * layout.gamen.height) / r.height,
  ];
}
const shiftOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
const pressedButton = (e) => BUTTON_OF_PRESS[e.button] ?? 0;
const heldButtons = (e) => e.buttons & 7;

gamen.addEventListener('pointerdown', (e) => {
  // No preventDefault here: it would hold back the mouse events that follow, and with them
  // the one place where a back or forward button's navigation can be stopped (mouseup).
  const button = pressedButton(e);
  // Only one pointer at a time works the figure; a second finger, and a mouse's back and
  // forward buttons, are not the worksheet's.
  if (button === 0 || (activePointer !== null && activePointer !== e.pointerId)) return;
  gamen.focus({preventScroll: true});
  if (activePointer === null) {
    activePointer = e.pointerId;
    activeButton = button;
    gamen.setPointerCapture(e.pointerId);
  }
  const [x, y] = surfacePoint(e);
  pointer(POINTER_DOWN, button, shiftOf(e), x, y);
});
gamen.addEventListener('pointermove', (e) => {
  if (activePointer !== null && activePointer !== e.pointerId) return;
  if (activePointer === null && e.pointerType === 'touch') return;
  // Another button pressed or released while one is held comes as a move that names it: the
  // core takes it as the press or release it is, as the desktop program does.
  const changed = BUTTON_OF_PRESS[e.button];
  if (activePointer !== null && changed !== undefined) {
    const [x, y] = surfacePoint(e);
    pointer(e.buttons & changed ? POINTER_DOWN : POINTER_UP, changed, shiftOf(e), x, y);
    return;
  }
  const events = activePointer !== null && e.getCoalescedEvents ? e.getCoalescedEvents() : [];
  for (const m of events.length > 0 ? events : [e]) {
    const [x, y] = surfacePoint(m);
    pointer(POINTER_MOVE, heldButtons(e), shiftOf(e), x, y);
  }
});
// The last button's release. A side button's is not the worksheet's.
gamen.addEventListener('pointerup', (e) => {
  if (e.button === 3 || e.button === 4) e.preventDefault();
  if (activePointer !== e.pointerId) return;
  activePointer = null;
  const button = pressedButton(e);
  if (button === 0) return;
  const [x, y] = surfacePoint(e);
  pointer(POINTER_UP, button, shiftOf(e), x, y);
});
// A touch that the system takes back, or a pointer lost otherwise, ends what it was doing.
gamen.addEventListener('lostpointercapture', (e) => {
  if (activePointer === e.pointerId) {
    activePointer = null;
    const [x, y] = surfacePoint(e);
    pointer(POINTER_UP, activeButton, 0, x, y);
  }
});

// The browser's own reactions stay off the worksheet.
for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange']) {
  document.addEventListener(type, (e) => e.preventDefault());
}
// Back and forward buttons of a mouse would leave the page.
for (const type of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'auxclick']) {
  document.addEventListener(type, (e) => {
    if (e.button === 3 || e.button === 4) e.preventDefault();
  });
}
document.addEventListener('wheel', (e) => e.ctrlKey && e.preventDefault(), {passive: false});
document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});

document.getElementById('fresh').addEventListener('click', start);

// --- installation and working offline ------------------------------------------------------

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

// For the page's tests: the core's exact values, and the handlers by the names of the layout.
const rowOf = (rows, name) => {
  const i = rows.findIndex((row) => row.name === name);
  if (i < 0) throw new Error(`no control ${name}`);
  return i;
};
// While a handler waits for a box, the core cannot be asked anything.
const whenIdle = (read) => () => {
  if (busy) throw new Error('the worksheet waits for a box');
  return read();
};
window.worksheetPage = {
  exactDump: whenIdle(() => core.UTF8ToString(core.ccall('wsExactDump', 'number', [], []))),
  scene: whenIdle(() => json('wsScene')),
  // Draws every object of the surface anew, as against only what changed.
  paintEverything: whenIdle(() => surface.show(sceneView, {all: true})),
  // Resolves when the surface on the screen shows the worksheet as it is now.
  painted: async () => {
    await surfaceSettled;
    paintPending();
    await surface.painted();
  },
  // Whether the painter of the surface works in a worker of its own.
  get paintsInWorker() {
    return surface.inWorker;
  },
  // Resolves to a picture of the ink canvas ({width, height, pixels}).
  inkPicture: whenIdle(() => surface.inkPicture()),
  // How the worksheet opened: "fresh", "restored" or "refused"; the slot it keeps its work in.
  opened: ['fresh', 'restored', 'refused'][opened],
  inkFromPicture: picture !== null,
  slot: () => keeping.slot,
  // Resolves when every record handed over so far is written or has failed.
  keptIdle: () => keeping.idle(),
  controls: whenIdle(() => json('wsControls')),
  layout,
  // One event per line: "click Command4", "option Option1_3", "check Check1_0",
  // "down|move|up BUTTON SHIFT X Y", "undo", "redo"; "#" starts a comment. Gives the exact values after the
  // load event and after every event, as the desktop core's replay prints them (or nothing,
  // with {dumps: false}).
  async replay(script, {dumps = true} = {}) {
    const dump = () => (dumps ? this.exactDump() : '');
    let out = `== load\n${dump()}`;
    for (const raw of script.split('\n')) {
      const line = raw.replace(/#.*/, '').trim();
      if (line === '') continue;
      const [what, ...args] = line.split(/\s+/);
      if (what === 'undo') undo();
      else if (what === 'redo') redo();
      else if (what === 'click') await commandClick(rowOf(layout.commands, args[0]));
      else if (what === 'option') optionClick(rowOf(layout.options, args[0]));
      else if (what === 'check') checkClick(rowOf(layout.checks, args[0]));
      else {
        const kind = {down: POINTER_DOWN, move: POINTER_MOVE, up: POINTER_UP}[what];
        if (kind === undefined) throw new Error(`unknown event: ${line}`);
        pointer(kind, Number(args[0]), Number(args[1]), Number(args[2]), Number(args[3]));
      }
      out += `== ${line}\n${dump()}`;
    }
    return out;
  },
};
document.documentElement.dataset.ready = 'true';
