// The site's size as sent: every file plain, and with its precompressed form where there is
// one (a server without it sends the plain file); apart, what only a page opened from disk
// reads. For the build's report and the figures.
import fs from 'node:fs';
import path from 'node:path';

// The WebAssembly as text, for a page opened from disk: a served page never asks for it.
export const kDiskOnly = 'core-wasm.js';

export function siteSizes(dir) {
  const sizes = { plain: 0, br: 0, gz: 0, diskOnly: fs.statSync(path.join(dir, kDiskOnly)).size };
  const names = fs
    .readdirSync(dir)
    .filter((name) => !/\.(gz|br)$/.test(name) && name !== kDiskOnly);
  for (const name of names) {
    const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
    const plain = size(path.join(dir, name));
    sizes.plain += plain;
    sizes.br += size(path.join(dir, name + '.br')) ?? plain;
    sizes.gz += size(path.join(dir, name + '.gz')) ?? plain;
  }
  return { ...sizes, names: names.sort() };
}

export const kib = (bytes) => (bytes / 1024).toFixed(0) + ' KiB';
