// The pupil's work kept in the browser's IndexedDB, so that a reloaded tab, a tab the browser
// threw away or a browser that crashed opens the worksheet as it was.
//
// Each open tab keeps its work in a slot of its own: it holds the Web Lock of that slot for as
// long as it is open, so that two tabs never write into one record. A tab takes the slot it had
// before a reload (remembered in its sessionStorage) when that one is free, else the first free
// slot; so a second tab opens with the work of a tab that is closed, or with nothing, and never
// with the work of a tab that is still open. A browser without Web Locks has one slot.
//
// Records are written one at a time and never wait on the page: while one is on its way, only
// the newest of those that come after it is written next.

const DATABASE = 'worksheet';
const STORE = 'work';
const SLOT_KEY = 'worksheet-slot';
const MOST_SLOTS = 64;

const slotKey = (slot) => `slot-${slot}`;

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

// Takes the Web Lock of a slot and holds it until the page goes away; null when it is taken.
function holdSlot(slot) {
  return new Promise((resolve) => {
    navigator.locks.request(`worksheet-slot-${slot}`, {ifAvailable: true}, (lock) => {
      if (!lock) {
        resolve(false);
        return undefined;
      }
      resolve(true);
      return new Promise(() => {});  // never released while the page lives
    }).catch(() => resolve(false));
  });
}

async function chooseSlot() {
  if (!navigator.locks?.request) return 0;
  const first = rememberedSlot();
  const order = first === null ? [] : [first];
  for (let s = 0; s < MOST_SLOTS; ++s) if (s !== first) order.push(s);
  for (const s of order) {
    if (await holdSlot(s)) return s;
  }
  throw new Error('every slot is held');
}

export class Keeping {
  // onFailed() is called when a record could not be written.
  constructor(onFailed) {
    this.onFailed = onFailed;
    this.slot = null;
    this.database = null;
    this.pending = null;    // the newest record not yet written
    this.queue = Promise.resolve();
  }

  // Opens the store and reads the record this tab goes on with; null when there is none or the
  // browser keeps nothing here.
  async open() {
    try {
      const [slot, database] = await Promise.all([chooseSlot(), openDatabase()]);
      this.slot = slot;
      this.database = database;
      remember(slot);
      const record = await request(
        database.transaction(STORE, 'readonly').objectStore(STORE).get(slotKey(slot)));
      return record instanceof Uint8Array ? record : record instanceof ArrayBuffer ? new Uint8Array(record) : null;
    } catch {
      this.database = null;
      return null;
    }
  }

  // The record that opened nothing: put aside under a key of its own, never deleted.
  setAside(bytes) {
    const key = `refused-${slotKey(this.slot)}-${Date.now()}`;
    this.enqueue(() => (store) => store.put(bytes, key));
  }

  keep(bytes) {
    const scheduled = this.pending !== null;
    this.pending = bytes;
    if (scheduled) return;
    this.enqueue(() => {
      const record = this.pending;
      this.pending = null;
      // Forgotten since: nothing to write.
      return record === null ? null : (store) => store.put(record, slotKey(this.slot));
    });
  }

  // "終了": this tab's work ends for good.
  forget() {
    this.pending = null;
    this.enqueue(() => (store) => store.delete(slotKey(this.slot)));
  }

  // Resolves when everything handed over so far is written (for the tests).
  idle() {
    return this.queue;
  }

  // Operations run one after another; each, when its turn comes, says what to do to the store.
  enqueue(operation) {
    this.queue = this.queue.then(() => this.run(operation));
  }

  async run(operation) {
    const change = operation();
    if (!change) return;
    try {
      if (!this.database) throw new Error('the browser keeps nothing here');
      const transaction = this.database.transaction(STORE, 'readwrite');
      const done = new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error ?? new Error('aborted'));
      });
      change(transaction.objectStore(STORE));
      await done;
    } catch {
      this.onFailed();
    }
  }
}
