// What the page remembers between visits: the inputs (localStorage) and the installed
// coefficient blocks (IndexedDB). A browser that refuses storage (private windows, disabled
// site data) still gets a working page; it only forgets.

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

function openDatabase() {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === 'undefined') {
      reject(new Error('IndexedDB nie je k dispozícii'));
      return;
    }
    const request = indexedDB.open(kDatabase, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(kStore);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function transact(mode, work) {
  const db = await openDatabase();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = db.transaction(kStore, mode);
      const request = work(transaction.objectStore(kStore));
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
  const record = await transact('readonly', (store) => store.get(kRecord));
  return record && typeof record.text === 'string' ? record : null;
}

export function saveCoefficients(record) {
  return transact('readwrite', (store) => store.put(record, kRecord));
}

export function removeCoefficients() {
  return transact('readwrite', (store) => store.delete(kRecord));
}
