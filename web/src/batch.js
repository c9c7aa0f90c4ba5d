// The inventory file: the page's core cuts it into parts in input order, Web Workers (one per
// core of the machine) assess the parts with cores of their own (of the page's module), and the outputs are joined in
// input order into the bytes of `vovazed-ider-cli assess --input FILE --language sk`. The
// output goes to disk as it is made: into a file the user chooses where the browser can write
// one, else into the origin's private file system and downloaded from there, else downloaded in
// numbered parts of bounded size. Memory never grows with the file. Cancel stops every Worker
// at once and leaves no file that looks complete.
/* global vovazedCoreSource, WORKER_SOURCE */
import { say } from './words.js';

const $ = (id) => document.getElementById(id);

const kPiece = 1 << 20; // read from the file at a time
const kPartBytes = 64 << 20; // of a downloaded part, where the browser cannot write a file

function workerUrl() {
  const source =
    vovazedCoreSource.toString() + '\nvar VovazedCore = vovazedCoreSource();\n' + WORKER_SOURCE;
  return URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
}

// The name of the result ('resultFile') or of the sums ('totalsFile') for the file's name.
function outputName(file, key, ...more) {
  return say(key, file.name.replace(/\.[^.]*$/, '') || say('inventoryFile'), ...more);
}

// Why a run ended early, with what to say of it.
class Stopped extends Error {}

// ---- Where the output goes ----

// A file the user chose, written through the browser's swap file: the file itself changes
// only when the whole output is there (close), and not at all after abort.
class ChosenFile {
  static async open(handle) {
    const sink = new ChosenFile();
    sink.name = handle.name;
    sink.writable = await handle.createWritable();
    return sink;
  }
  write(bytes) {
    return this.writable.write(bytes);
  }
  async close() {
    await this.writable.close();
    return { saved: this.name };
  }
  // Let go unwritten; what to say of it.
  abort() {
    if (!this.aborted) this.writable.abort().catch(() => {});
    this.aborted = true;
    return say('batchCancelledUnwritten', this.name);
  }
}

// The origin's private file system: on disk, not in memory; downloaded whole at the end and
// removed when the next run starts (a download still reads it until then).
class PrivateFile {
  static async open(name) {
    const root = await navigator.storage.getDirectory();
    // The results of runs before, downloaded by now, go; each run writes a file of its own.
    for await (const old of root.keys())
      if (old.startsWith('inventory-result-')) await root.removeEntry(old).catch(() => {});
    const entry = `inventory-result-${Date.now()}-${Math.random().toString(36).slice(2)}.csv`;
    const handle = await root.getFileHandle(entry, { create: true });
    const sink = new PrivateFile();
    sink.root = root;
    sink.entry = entry;
    sink.handle = handle;
    sink.name = name;
    sink.writable = await handle.createWritable();
    return sink;
  }
  write(bytes) {
    return this.writable.write(bytes);
  }
  async close(download) {
    await this.writable.close();
    download(await this.handle.getFile(), this.name, 'text/csv');
    return { downloaded: this.name };
  }
  abort() {
    if (!this.aborted) {
      this.aborted = true;
      this.writable
        .abort()
        .catch(() => {})
        .then(() => this.root.removeEntry(this.entry))
        .catch(() => {});
    }
    return say('batchCancelled');
  }
}

// Numbered parts of about kPartBytes, each downloaded when full by the user's click (a browser
// lets a page download one file by itself, not many): the run waits meanwhile, so memory holds
// one part at most. Said on the page.
class Parts {
  constructor(file, download, limit) {
    this.file = file;
    this.download = download;
    this.limit = limit;
    this.pieces = [];
    this.size = 0;
    this.names = [];
    this.waiting = null;
  }
  async write(bytes) {
    if (bytes.length === 0) return;
    this.pieces.push(new Blob([bytes]));
    this.size += bytes.length;
    if (this.size >= this.limit) await this.handOver();
  }
  // The part so far, downloaded when the user clicks for it.
  handOver() {
    const name = outputName(this.file, 'resultPartFile', this.names.length + 1);
    const blob = new Blob(this.pieces, { type: 'text/csv' });
    this.pieces = [];
    this.size = 0;
    this.names.push(name);
    $('b-note').textContent = say('batchPartReady', this.names.length, name);
    $('b-note').hidden = false;
    const button = $('b-part');
    button.textContent = say('partButton', this.names.length);
    button.hidden = false;
    return new Promise((resolve) => {
      this.waiting = resolve;
      button.onclick = () => {
        this.download(blob, name, 'text/csv');
        this.release();
      };
    });
  }
  release() {
    $('b-part').hidden = true;
    $('b-part').onclick = null;
    $('b-note').hidden = true;
    if (this.waiting) this.waiting();
    this.waiting = null;
  }
  async close() {
    if (this.names.length === 0) {
      const name = outputName(this.file, 'resultFile');
      this.download(new Blob(this.pieces, { type: 'text/csv' }), name, 'text/csv');
      return { downloaded: name };
    }
    if (this.size > 0) await this.handOver();
    return { parts: this.names };
  }
  abort() {
    this.pieces = [];
    const given = this.names.length - (this.waiting ? 1 : 0);
    this.release();
    return given > 0 ? say('batchCancelledParts', given) : say('batchCancelled');
  }
}

// Asks for the file to write where the browser can; null where it cannot ask, or the
// dialogue was closed (a browser closes it itself without a user's gesture): the result is
// then downloaded, as where no browser can ask.
async function chooseFile(name) {
  if (typeof window.showSaveFilePicker !== 'function') return null;
  try {
    return await window.showSaveFilePicker({
      suggestedName: name,
      types: [{ description: 'CSV', accept: { 'text/csv': ['.csv'] } }],
    });
  } catch {
    return null;
  }
}

async function openSink(file, download, partBytes) {
  const chosen = await chooseFile(outputName(file, 'resultFile'));
  if (chosen) return ChosenFile.open(chosen);
  if (navigator.storage && typeof navigator.storage.getDirectory === 'function') {
    try {
      return await PrivateFile.open(outputName(file, 'resultFile'));
    } catch {
      // No private file system here (or no createWritable): parts.
    }
  }
  return new Parts(file, download, partBytes);
}

// ---- The Workers ----

class Pool {
  constructor(count, prepare) {
    this.url = workerUrl();
    this.workers = [];
    this.waiting = new Map(); // sequence -> { resolve, reject }
    this.failure = null;
    for (let i = 0; i < count; ++i) {
      const worker = new Worker(this.url);
      worker.onmessage = (event) => this.received(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        this.fail(say('batchFailed', event.message || 'Worker'));
      };
      worker.postMessage({ prepare });
      this.workers.push(worker);
    }
  }
  // The part's { bytes, result }, assessed by the next Worker in turn.
  assess(sequence, part) {
    if (this.failure) return Promise.reject(this.failure);
    const worker = this.workers[sequence % this.workers.length];
    const promise = new Promise((resolve, reject) =>
      this.waiting.set(sequence, { resolve, reject }),
    );
    worker.postMessage({ sequence, part }, [part.buffer]);
    return promise;
  }
  received(message) {
    if (message.sequence === undefined) return this.fail(message.error);
    const waiting = this.waiting.get(message.sequence);
    if (!waiting) return;
    this.waiting.delete(message.sequence);
    if (message.error) waiting.reject(new Stopped(message.error));
    else waiting.resolve(message);
  }
  fail(text) {
    this.failure = new Stopped(text);
    for (const waiting of this.waiting.values()) waiting.reject(this.failure);
    this.waiting.clear();
  }
  stop() {
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
    URL.revokeObjectURL(this.url);
    this.fail(say('batchCancelled'));
  }
}

export class BatchPanel {
  // extrapolate() tells whether stands beyond a table's outermost class are extrapolated.
  constructor(core, module, download, extrapolate) {
    this.core = core;
    this.module = module;
    this.download = download;
    this.extrapolate = extrapolate;
    this.run = null;
    $('b-file').addEventListener('change', (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (file) this.start(file);
    });
    $('b-part').textContent = say('partButton', 1); // named while hidden too
    $('b-cancel').addEventListener('click', () => this.cancel());
    $('b-totals').addEventListener('click', () => {
      if (this.totals) this.download(this.totals.blob, this.totals.name, 'text/csv');
    });
  }

  async start(file) {
    this.cancel(false);
    const run = { file, pool: null, sink: null, batch: null, stopped: false };
    this.run = run;
    this.totals = null;
    $('b-totals').hidden = true;
    $('b-note').hidden = true;
    $('b-progress').value = 0;
    $('b-status').textContent = say('batchRunning', file.name);
    $('b-progress-box').hidden = false;
    $('b-summary').hidden = true;
    $('b-cancel').disabled = false;
    $('b-file').disabled = true;
    try {
      await this.assess(run);
    } catch (error) {
      if (run.stopped) {
        // Cancelled (said by cancel()); a file opened meanwhile is let go unwritten.
        if (run.sink) run.sink.abort();
        return;
      }
      const text =
        error instanceof Stopped
          ? say('batchRefused', file.name, error.message)
          : say('batchFailed', error && error.message ? error.message : String(error));
      const said = run.sink ? run.sink.abort() : null;
      this.finished(run);
      $('b-status').textContent =
        said && run.sink instanceof Parts ? said : say('batchNothingSaved');
      this.showSummary(text);
    }
  }

  async assess(run) {
    const { file } = run;
    const core = this.core;
    // A part's size may be set on the file input (data-part-bytes), to see parts on a small file.
    const partBytes = Number($('b-file').dataset.partBytes) || kPartBytes;
    run.sink = await openSink(file, this.download, partBytes);
    const check = () => {
      if (run.stopped) throw new Stopped(say('batchCancelled'));
    };
    check();
    const workers = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 16));
    run.pool = new Pool(workers, {
      module: this.module,
      coefficients: core.coefficientText(),
      tables: core.userTableFiles(),
      extrapolate: this.extrapolate(),
    });
    // Sums by stand where the file's header names the stands (the core reads it).
    const totals = core.namesStands(new Uint8Array(await file.slice(0, kPiece).arrayBuffer()));
    check();
    run.batch = new core.InventoryBatch(file.size, totals, Boolean(this.extrapolate()));
    run.batch.handOutParts();
    const started = performance.now();
    const inFlight = []; // promises of the parts handed out, in order
    let sequence = 0;
    const maxInFlight = 2 * workers + 2;
    const refused = (answer) => {
      if (answer.error) throw new Stopped(answer.error);
      return answer;
    };
    const takeOldest = async () => {
      const done = await inFlight.shift();
      check();
      await run.sink.write(done.bytes);
      check();
      refused(run.batch.takePart(done.result));
      const progress = run.batch.progress();
      const seconds = (performance.now() - started) / 1000;
      $('b-progress').value =
        file.size > 0 ? Math.round((1000 * progress.bytesDone) / file.size) : 0;
      $('b-status').textContent = say(
        'batchProgress',
        progress.rowsDone,
        seconds > 0 ? Math.round(progress.rowsDone / seconds) : 0,
      );
    };
    const handOut = async (answer) => {
      // Output before the parts (the header) is written first; the parts follow in order.
      if (answer.bytes.length > 0) await run.sink.write(answer.bytes);
      check();
      for (const part of answer.parts) {
        inFlight.push(run.pool.assess(sequence++, part));
        // A failed part is seen when its turn comes; until then no one waits for it.
        inFlight[inFlight.length - 1].catch(() => {});
      }
      while (inFlight.length >= maxInFlight) await takeOldest();
    };
    for (let offset = 0; offset < file.size; offset += kPiece) {
      const piece = new Uint8Array(await file.slice(offset, offset + kPiece).arrayBuffer());
      check();
      await handOut(refused(run.batch.feed(piece)));
    }
    await handOut(refused(run.batch.endInput()));
    while (inFlight.length > 0) await takeOldest();
    const end = refused(run.batch.finish());
    await run.sink.write(end.bytes);
    check();
    const seconds = (performance.now() - started) / 1000;
    const saved = await run.sink.close(this.download);
    const count = this.core.standCount(end.rowsRead);
    const time = this.core.decimal(seconds, 1);
    const rate = seconds > 0 ? Math.round(end.rowsRead / seconds) : 0;
    this.finished(run);
    $('b-progress').value = 1000;
    if (saved.saved) $('b-status').textContent = say('batchSaved', count, time, rate, saved.saved);
    else if (saved.parts)
      $('b-status').textContent = say(
        'batchPartsDone',
        count,
        time,
        rate,
        saved.parts.length,
        saved.parts[0],
        saved.parts[saved.parts.length - 1],
      );
    else $('b-status').textContent = say('batchDone', count, time, rate, saved.downloaded);
    this.showSummary(end.summary);
    // The sums by stand, when the file names its stands: a second file, downloaded by its
    // own button (a browser asks before a page downloads two files at once).
    if (end.totals) {
      this.totals = {
        blob: new Blob([end.totals], { type: 'text/csv' }),
        name: outputName(file, 'totalsFile'),
      };
      $('b-totals').hidden = false;
    }
  }

  // Every Worker stopped at once, the batch let go; the buttons as before a run.
  finished(run) {
    if (run.pool) run.pool.stop();
    run.pool = null;
    if (run.batch) run.batch.delete();
    run.batch = null;
    if (this.run === run) this.run = null;
    $('b-cancel').disabled = true;
    $('b-file').disabled = false;
  }

  cancel(tell = true) {
    const run = this.run;
    if (!run) return;
    run.stopped = true;
    this.finished(run);
    const said = run.sink ? run.sink.abort() : say('batchCancelled');
    if (tell) $('b-status').textContent = said;
  }

  showSummary(text) {
    $('b-summary').textContent = text;
    $('b-summary').hidden = false;
  }
}
