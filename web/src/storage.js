// What the page remembers between visits: the inputs (localStorage), the installed
// coefficient blocks and the user's yield tables (IndexedDB). A browser that refuses storage (private windows, disabled
// site data) still gets a working page; it only forgets.

import { say } from './words.js';

const kInputsKey = 'vovazed-ider.inputs';

export function loadInputs() {
  try {
    const text = localStorage.getItem(kInputsKey);
    const value = text ? JSON.parse(text) : null;
    return value && typeof value === 'object' ? value : {};
  } catch {
    return {};
  }
}

export function saveInputs(inputs) {
  try {
    localStorage.setItem(kInputsKey, JSON.stringify(inputs));
  } catch {
    // Nothing to do: the page works without remembering.
  }
}

const kDatabase = 'vovazed-ider';
const kStore = 'coefficients';
const kRecord = 'installed';
const kTables = 'tables'; // the user's yield tables by name: { name, bytes, file }

function openDatabase() {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === 'undefined') {
      reject(new Error(say('noStorage')));
      return;
    }
    // Version 2 added the tables; what version 1 kept stays.
    const request = indexedDB.open(kDatabase, 2);
    request.onupgradeneeded = () => {
      const db = request.result;
      for (const store of [kStore, kTables])
        if (!db.objectStoreNames.contains(store)) db.createObjectStore(store);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function transact(store, mode, work) {
  const db = await openDatabase();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = db.transaction(store, mode);
      const request = work(transaction.objectStore(store));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
  } finally {
    db.close();
  }
}

// { text, files: [names] } or null.
export async function loadCoefficients() {
  const record = await transact(kStore, 'readonly', (store) => store.get(kRecord));
  return record && typeof record.text === 'string' ? record : null;
}

export function saveCoefficients(record) {
  return transact(kStore, 'readwrite', (store) => store.put(record, kRecord));
}

export function removeCoefficients() {
  return transact(kStore, 'readwrite', (store) => store.delete(kRecord));
}

// The user's yield tables: [{ name, bytes (Uint8Array), file }], by name.
export async function loadTables() {
  const records = await transact(kTables, 'readonly', (store) => store.getAll());
  return (records || []).filter(
    (r) => r && typeof r.name === 'string' && r.bytes instanceof Uint8Array,
  );
}

export function saveTable(record) {
  return transact(kTables, 'readwrite', (store) => store.put(record, record.name));
}

export function removeTable(name) {
  return transact(kTables, 'readwrite', (store) => store.delete(name));
}
