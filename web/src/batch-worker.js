// A Web Worker with a core of its own that assesses the parts of an inventory the page's core
// cuts (InventoryBatch.handOutParts): each part's output records and its result go back in
// the order the parts came, so the page joins them as one file. Started from a blob whose
// text begins with the core's source (VovazedCore); the page sends its compiled module.
/* global VovazedCore */
import { newCore } from './core-module.js';

let ready = null;

// The core, with the coefficients and the user's tables the page's core has.
async function prepare({ module, coefficients, tables, extrapolate }) {
  const core = await newCore(VovazedCore, module);
  if (coefficients) {
    const used = core.useStoredCoefficients(coefficients);
    if (used.error) throw new Error(used.error);
  }
  for (const table of tables || []) {
    const used = core.useStoredTable(table.name, table.bytes);
    if (used.error) throw new Error(used.error);
  }
  return new core.InventoryPart(Boolean(extrapolate));
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.prepare) {
    ready = prepare(message.prepare);
    ready.catch((error) => self.postMessage({ error: error.message || String(error) }));
    return;
  }
  // Parts are taken in the order they came: each waits for the core, then runs at once.
  ready.then(
    (assessor) => {
      let done;
      try {
        done = assessor.assess(message.part);
      } catch (error) {
        done = { error: error && error.message ? error.message : String(error) };
      }
      if (done.error) {
        self.postMessage({ sequence: message.sequence, error: done.error });
        return;
      }
      self.postMessage({ sequence: message.sequence, bytes: done.bytes, result: done.result }, [
        done.bytes.buffer,
        done.result.buffer,
      ]);
    },
    () => {}, // said when preparing failed
  );
};
