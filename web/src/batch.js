// The inventory file: assessed in a Web Worker with the core, the output kept in the
// browser's blob storage piece by piece and downloaded whole at the end, with the same bytes
// as `vovazed-ider-cli assess --input`. Cancel stops the worker at once; nothing is
// downloaded then.
/* global vovazedCoreSource, WORKER_SOURCE */
import { say } from './words.js';

const $ = (id) => document.getElementById(id);

function workerUrl() {
  const source =
    vovazedCoreSource.toString() + '\nvar VovazedCore = vovazedCoreSource();\n' + WORKER_SOURCE;
  return URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
}

// The name of the result ('resultFile') or of the sums ('totalsFile') for the file's name.
function outputName(file, key) {
  return say(key, file.name.replace(/\.[^.]*$/, '') || say('inventoryFile'));
}

export class BatchPanel {
  // extrapolate() tells whether stands beyond a table's outermost class are extrapolated.
  constructor(core, download, extrapolate) {
    this.core = core;
    this.download = download;
    this.extrapolate = extrapolate;
    this.worker = null;
    this.url = null;
    $('b-file').addEventListener('change', (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (file) this.start(file);
    });
    $('b-cancel').addEventListener('click', () => this.cancel());
    $('b-totals').addEventListener('click', () => {
      if (this.totals) this.download(this.totals.blob, this.totals.name, 'text/csv');
    });
  }

  start(file) {
    this.stop();
    this.totals = null;
    $('b-totals').hidden = true;
    this.file = file;
    this.parts = [];
    this.url = workerUrl();
    const worker = new Worker(this.url);
    this.worker = worker;
    worker.onmessage = (event) => this.received(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.failed(worker, say('batchFailed', event.message || 'Worker'));
    };
    // The worker's core sees the coefficients and the user's tables this one has.
    worker.postMessage({
      file,
      coefficients: this.core.coefficientText(),
      tables: this.core.userTableFiles(),
      extrapolate: this.extrapolate(),
    });
    $('b-progress').value = 0;
    $('b-status').textContent = say('batchRunning', file.name);
    $('b-progress-box').hidden = false;
    $('b-summary').hidden = true;
    $('b-cancel').disabled = false;
    $('b-file').disabled = true;
  }

  received(worker, message) {
    if (worker !== this.worker) return;
    if (message.error)
      return this.failed(worker, say('batchRefused', this.file.name, message.error));
    if (message.bytes && message.bytes.length > 0) this.parts.push(new Blob([message.bytes]));
    const rate =
      message.seconds > 0
        ? Math.round((message.rowsDone ?? message.rowsRead) / message.seconds)
        : 0;
    if (!message.done) {
      $('b-progress').value =
        message.totalBytes > 0 ? Math.round((1000 * message.bytesDone) / message.totalBytes) : 0;
      $('b-status').textContent = say('batchProgress', message.rowsDone, rate);
      return;
    }
    const result = new Blob(this.parts, { type: 'text/csv' });
    this.stop();
    $('b-progress').value = 1000;
    $('b-status').textContent = say(
      'batchDone',
      this.core.standCount(message.rowsRead),
      this.core.decimal(message.seconds, 1),
      rate,
      outputName(this.file, 'resultFile'),
    );
    this.showSummary(message.summary);
    this.download(result, outputName(this.file, 'resultFile'), 'text/csv');
    // The sums by stand, when the file names its stands: a second file, downloaded by its
    // own button (a browser asks before a page downloads two files at once).
    if (message.totals) {
      this.totals = {
        blob: new Blob([message.totals], { type: 'text/csv' }),
        name: outputName(this.file, 'totalsFile'),
      };
      $('b-totals').hidden = false;
    }
  }

  failed(worker, text) {
    if (worker !== this.worker) return;
    this.stop();
    $('b-status').textContent = say('batchNothingSaved');
    this.showSummary(text);
  }

  cancel() {
    if (!this.worker) return;
    this.stop();
    $('b-status').textContent = say('batchCancelled');
  }

  stop() {
    if (this.worker) this.worker.terminate();
    if (this.url) URL.revokeObjectURL(this.url);
    this.worker = null;
    this.url = null;
    this.parts = [];
    $('b-cancel').disabled = true;
    $('b-file').disabled = false;
  }

  showSummary(text) {
    $('b-summary').textContent = text;
    $('b-summary').hidden = false;
  }
}
