// The pupil's work kept in the browser's IndexedDB, so that a reloaded tab, a tab the browser
// threw away or a browser that crashed opens the worksheet as it was.
//
// Each open tab keeps its work in a slot of its own: it holds the Web Lock of that slot for as
// long as it is open, so that two tabs never write into one record. A tab takes the slot it had
// before a reload (remembered in its sessionStorage) when that one is free, else the first free
// slot; so a second tab opens with the work of a tab that is closed, or with nothing, and never
// with the work of a tab that is still open. A browser without Web Locks has one slot. A record
// of a newer version of the worksheet is left in its slot for that version: the tab lets the slot
// go and takes the next free one (passOver).
//
// Records are written one at a time and never wait on the page: while one is on its way, only
// the newest of those that come after it is written next. Beside the record the page may keep a
// picture of its ink, which opens a worksheet full of ink quicker than drawing every segment;
// it serves only the record it was made with.
//
// Each write is committed as soon as it is asked for, rather than when the browser finds the
// transaction idle: Chromium finds it idle only once the page has had the answer to the write,
// and a tab frozen, reloaded or closed before that lost the record. A record is written
// with 'strict' durability (flushed to the disk before it counts as written, so that it also
// outlives a power cut: the pupil's work), a picture with 'relaxed' (made again when lost).
// A tab that is hidden, frozen or leaves writes the newest record at once, not after the one
// on its way.

const DATABASE = 'worksheet';
const STORE = 'work';
const SLOT_KEY = 'worksheet-slot';
const MOST_SLOTS = 64;
const OPEN_WITHIN_MS = 5000;

const slotKey = (slot) => `slot-${slot}`;
const pictureKey = (slot) => `picture-${slot}`;
// Tells records apart: the record ends with a checksum of all before it.
const recordName = (bytes) => `${bytes.length}:${Array.from(bytes.subarray(-4)).join(',')}`;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error ?? new Error('IndexedDB request failed'));
  });
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    let r;
    try {
      r = indexedDB.open(DATABASE, 1);
    } catch (e) {
      reject(e);  // storage blocked: some browsers throw at once
      return;
    }
    r.onupgradeneeded = () => r.result.createObjectStore(STORE);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error ?? new Error('IndexedDB cannot be opened'));
    r.onblocked = () => reject(new Error('IndexedDB blocked'));
  });
}

function rememberedSlot() {
  try {
    const s = Number(sessionStorage.getItem(SLOT_KEY));
    return Number.isInteger(s) && s >= 0 && s < MOST_SLOTS ? s : null;
  } catch {
    return null;
  }
}

function remember(slot) {
  try {
    sessionStorage.setItem(SLOT_KEY, String(slot));
  } catch {
    // Without sessionStorage a reloaded tab takes the first free slot.
  }
}

// Takes the Web Lock of a slot and holds it until the page goes away or the function it gives
// is called; null when it is taken.
function holdSlot(slot) {
  return new Promise((resolve) => {
    navigator.locks.request(`worksheet-slot-${slot}`, {ifAvailable: true}, (lock) => {
      if (!lock) {
        resolve(null);
        return undefined;
      }
      return new Promise((letGo) => resolve(letGo));
    }).catch(() => resolve(null));
  });
}

// The slot this tab takes, none of those it passed over: {slot, letGo}.
async function chooseSlot(passedOver) {
  if (!navigator.locks?.request) {
    if (passedOver.has(0)) throw new Error('the one slot is passed over');
    return {slot: 0, letGo: () => {}};
  }
  const first = rememberedSlot();
  const order = first === null ? [] : [first];
  for (let s = 0; s < MOST_SLOTS; ++s) if (s !== first) order.push(s);
  for (const slot of order.filter((s) => !passedOver.has(s))) {
    const letGo = await holdSlot(slot);
    if (letGo) return {slot, letGo};
  }
  throw new Error('every slot is held');
}

export class Keeping {
  // onFailed() is called when a record could not be written.
  constructor(onFailed) {
    this.onFailed = onFailed;
    this.slot = null;
    this.letGo = () => {};
    this.passedOver = new Set();  // slots left to the records of a newer version
    this.database = null;
    this.pending = null;    // the newest record not yet written
    this.queue = Promise.resolve();
    this.picture = null;  // {record, scale, width, height, pixels}
    const leaving = () => {
      if (document.visibilityState === 'hidden') this.writePending();
    };
    addEventListener('pagehide', () => this.writePending());
    // A tab in the background that the browser freezes runs nothing more until it is woken,
    // and may be thrown away while frozen.
    document.addEventListener('freeze', () => this.writePending());
    document.addEventListener('visibilitychange', leaving);
  }

  // Opens the store and reads the record this tab goes on with; null when there is none or the
  // browser keeps nothing here. A store that does not answer in time is given up: the worksheet
  // opens fresh and keeps nothing (the pupil is told at the first keep), so that the record
  // left there is never written over.
  async open() {
    let given = false;
    const reading = this.read(() => given);
    const late = new Promise((done) => setTimeout(() => done('late'), OPEN_WITHIN_MS));
    const result = await Promise.race([reading, late]);
    if (result !== 'late') return result;
    given = true;
    this.database = null;
    return null;
  }

  async read(givenUp) {
    try {
      const [held, database] = await Promise.all([chooseSlot(this.passedOver), openDatabase()]);
      if (givenUp()) {
        database.close();
        return null;
      }
      return await this.readSlot(database, held, givenUp);
    } catch {
      this.database = null;
      return null;
    }
  }

  // The record in this tab's slot is of a newer version of the worksheet, which cannot be read
  // here but is no damage: it stays where it is, neither set aside nor written over, and the
  // slot is let go for that version. The tab takes the next free slot it has not passed over
  // and gives the record found there, as open() does. With no slot free it keeps nothing (the
  // pupil is told at the first keep, as where the browser keeps nothing).
  async passOver() {
    const database = this.database;
    this.database = null;
    this.picture = null;
    this.passedOver.add(this.slot);
    this.slot = null;
    this.letGo();
    if (!database) return null;
    try {
      return await this.readSlot(database, await chooseSlot(this.passedOver), () => false);
    } catch {
      database.close();
      return null;
    }
  }

  // Reads the record (and the picture) of the slot just taken; this tab keeps its work there.
  async readSlot(database, {slot, letGo}, givenUp) {
    this.slot = slot;
    this.letGo = letGo;
    remember(slot);
    const store = database.transaction(STORE, 'readonly').objectStore(STORE);
    const [record, picture] = await Promise.all(
      [request(store.get(slotKey(slot))), request(store.get(pictureKey(slot)))]);
    if (givenUp()) {
      database.close();
      return null;
    }
    this.database = database;
    if (picture?.pixels instanceof Uint8ClampedArray &&
        picture.pixels.length === picture.width * picture.height * 4) {
      this.picture = picture;
    }
    if (record instanceof Uint8Array) return record;
    if (record instanceof ArrayBuffer) return new Uint8Array(record);
    // Something that is no record at all (text, a number, an object: another page at this
    // address, or a browser's fault) is set aside as a refused record is, not written over.
    if (record !== undefined) this.setAside(record);
    return null;
  }

  // The record that opened nothing, or a value found in its place that is none: put aside
  // under a key of its own, never deleted.
  setAside(value) {
    const key = `refused-${slotKey(this.slot)}-${Date.now()}`;
    this.enqueue(() => (store) => store.put(value, key));
  }

  keep(bytes) {
    const scheduled = this.pending !== null;
    this.pending = bytes;
    if (scheduled) return;
    this.enqueue(() => this.takePending());
  }

  // The change that writes the newest record, or null when there is none (written already, or
  // forgotten since).
  takePending() {
    const record = this.pending;
    this.pending = null;
    return record === null ? null : (store) => store.put(record, slotKey(this.slot));
  }

  // The newest record written now, beside what is on its way: the store commits transactions
  // in the order they began, so it still comes after the older one.
  writePending() {
    const done = this.run(() => this.takePending());
    this.queue = this.queue.then(() => done);
  }

  // The picture kept with this record at this scale, or null.
  pictureOf(record, scale) {
    const p = this.picture;
    this.picture = null;
    if (!p || !record || p.record !== recordName(record) || p.scale !== scale) return null;
    return p;
  }

  // A picture ({width, height, pixels}) of the ink of this record at this scale.
  keepPicture(record, scale, picture) {
    const name = recordName(record);
    this.enqueue(() => (store) => store.put({record: name, scale, ...picture}, pictureKey(this.slot)),
                 'relaxed');
  }

  // "終了": this tab's work ends for good.
  forget() {
    this.pending = null;
    this.enqueue(() => (store) => {
      store.delete(slotKey(this.slot));
      store.delete(pictureKey(this.slot));
    });
  }

  // Resolves when everything handed over so far is written (for the tests).
  idle() {
    return this.queue;
  }

  // Operations run one after another; each, when its turn comes, says what to do to the store.
  enqueue(operation, durability = 'strict') {
    this.queue = this.queue.then(() => this.run(operation, durability));
  }

  async run(operation, durability = 'strict') {
    const change = operation();
    if (!change) return;
    try {
      if (!this.database) throw new Error('the browser keeps nothing here');
      const transaction = this.database.transaction(STORE, 'readwrite', {durability});
      const done = new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error ?? new Error('aborted'));
      });
      change(transaction.objectStore(STORE));
      // Committed now: nothing more comes in this transaction.
      transaction.commit?.();
      await done;
    } catch {
      this.onFailed();
    }
  }
}
