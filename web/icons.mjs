// The page's icons as PNG, drawn at build: a spruce on the page's accent colour.
import zlib from 'node:zlib';

const kBackground = [0x1b, 0x6c, 0xa8];
const kTree = [0xff, 0xff, 0xff];

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// Inside the tree: three tiers of triangles over a trunk, in units of the icon's size.
function inTree(x, y) {
  const tiers = [
    [0.2, 0.42, 0.2],
    [0.32, 0.58, 0.27],
    [0.45, 0.74, 0.33],
  ];
  for (const [top, bottom, half] of tiers)
    if (y >= top && y <= bottom && Math.abs(x - 0.5) <= ((y - top) / (bottom - top)) * half)
      return true;
  return y > 0.74 && y <= 0.82 && Math.abs(x - 0.5) <= 0.05;
}

export function iconPng(size) {
  const row = 1 + size * 3;
  const pixels = Buffer.alloc(row * size);
  const samples = 4; // per axis, for smooth edges
  for (let y = 0; y < size; ++y) {
    pixels[y * row] = 0; // no filter
    for (let x = 0; x < size; ++x) {
      let inside = 0;
      for (let sy = 0; sy < samples; ++sy)
        for (let sx = 0; sx < samples; ++sx)
          if (inTree((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size))
            ++inside;
      const share = inside / (samples * samples);
      for (let c = 0; c < 3; ++c)
        pixels[y * row + 1 + x * 3 + c] = Math.round(
          kBackground[c] + (kTree[c] - kBackground[c]) * share,
        );
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per sample
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(pixels, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
