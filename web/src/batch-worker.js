// The Web Worker that assesses an inventory file with a core of its own: the file is read in
// pieces and the output handed back in pieces, so that neither side ever holds the whole
// file, and the page stays responsive. Started from a blob whose text begins with the core's
// source (VovazedCore).
/* global VovazedCore */

const kPiece = 1 << 20;

self.onmessage = async (event) => {
  const { file, coefficients, tables, extrapolate } = event.data;
  let batch = null;
  try {
    const core = await VovazedCore();
    if (coefficients) {
      const used = core.useStoredCoefficients(coefficients);
      if (used.error) throw new Error(used.error);
    }
    for (const table of tables || []) {
      const used = core.useStoredTable(table.name, table.bytes);
      if (used.error) throw new Error(used.error);
    }
    // Sums by stand where the file's header names the stands (the core reads it).
    const totals = core.namesStands(new Uint8Array(await file.slice(0, kPiece).arrayBuffer()));
    batch = new core.InventoryBatch(file.size, totals, Boolean(extrapolate));
    const started = performance.now();
    for (let offset = 0; offset < file.size; offset += kPiece) {
      const piece = new Uint8Array(await file.slice(offset, offset + kPiece).arrayBuffer());
      const fed = batch.feed(piece);
      if (fed.error) {
        self.postMessage({ error: fed.error });
        return;
      }
      const progress = batch.progress();
      self.postMessage(
        {
          bytes: fed.bytes,
          rowsDone: progress.rowsDone,
          bytesDone: offset + piece.length,
          totalBytes: file.size,
          seconds: (performance.now() - started) / 1000,
        },
        [fed.bytes.buffer],
      );
    }
    const end = batch.finish();
    if (end.error) {
      self.postMessage({ error: end.error });
      return;
    }
    self.postMessage(
      {
        bytes: end.bytes,
        totals: end.totals,
        done: true,
        summary: end.summary,
        rowsRead: end.rowsRead,
        assessed: end.assessed,
        withErrors: end.withErrors,
        seconds: (performance.now() - started) / 1000,
      },
      end.totals ? [end.bytes.buffer, end.totals.buffer] : [end.bytes.buffer],
    );
  } catch (error) {
    self.postMessage({ error: error && error.message ? error.message : String(error) });
  } finally {
    if (batch) batch.delete();
  }
};
