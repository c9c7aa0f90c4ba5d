// What the web tests share: where the site, the native command line and the test data are,
// and the core loaded as the page loads it.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..');
export const site = path.resolve(process.env.VOVAZED_SITE || path.join(repository, 'build-web', 'site'));
export const cli = path.resolve(process.env.VOVAZED_CLI || path.join(repository, 'build', 'cli', 'vovazed-ider-cli'));
export const testBlocks = path.join(repository, 'tests', 'data', 'test_blocks.csv');

// The shipped core.js, in node.
export async function loadCore() {
  const factory = createRequire(import.meta.url)(path.join(site, 'core.js'));
  return factory();
}

// The page offers no yield tables yet: it is compared with a copy of the command line that
// finds none (no shipped tables beside it, no user or system folder of tables).
let tableless;
function tablelessCli() {
  if (!tableless) {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-web-cli-'));
    const program = path.join(home, 'bin', path.basename(cli));
    fs.mkdirSync(path.dirname(program));
    fs.copyFileSync(cli, program);
    fs.chmodSync(program, 0o755);
    const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, 'data'), XDG_DATA_DIRS: path.join(home, 'none') };
    process.on('exit', () => fs.rmSync(home, { recursive: true, force: true }));
    tableless = { program, env };
  }
  return tableless;
}

// The native command line's standard output as bytes; rejects on a non-zero exit status.
export function runCli(args) {
  const { program, env } = tablelessCli();
  return new Promise((resolve, reject) => {
    execFile(program, args, { encoding: 'buffer', maxBuffer: 1 << 30, env }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${path.basename(cli)} ${args.join(' ')}: ${stderr.toString() || error.message}`));
      else resolve(stdout);
    });
  });
}

// Runs the jobs with at most `width` at a time.
export async function inParallel(jobs, width, work) {
  const results = new Array(jobs.length);
  let next = 0;
  const lane = async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await work(jobs[i]);
    }
  };
  await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, lane));
  return results;
}

export const makeInventory = path.resolve(
  process.env.VOVAZED_MAKE_INVENTORY || path.join(repository, 'build', 'bench', 'make_inventory'),
);

// A number as the result table writes it: `decimals` digits, the exact value rounded half to
// even (as printf rounds), from the double's exact binary value.
export function tableText(value, decimals, mark = '.') {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  const bits = view.getBigUint64(0);
  const negative = bits >> 63n === 1n;
  const exponentBits = Number((bits >> 52n) & 0x7ffn);
  let mantissa = bits & ((1n << 52n) - 1n);
  let exponent = exponentBits - 1075;
  if (exponentBits === 0) exponent = -1074;
  else mantissa |= 1n << 52n;
  const scaled = mantissa * 10n ** BigInt(decimals);
  let q;
  if (exponent >= 0) {
    q = scaled << BigInt(exponent);
  } else {
    const shift = BigInt(-exponent);
    q = scaled >> shift;
    const r = scaled - (q << shift);
    const half = 1n << (shift - 1n);
    if (r > half || (r === half && (q & 1n) === 1n)) q += 1n;
  }
  let digits = q.toString().padStart(decimals + 1, '0');
  if (decimals > 0) digits = digits.slice(0, -decimals) + mark + digits.slice(-decimals);
  return (negative ? '-' : '') + digits;  // printf keeps the sign of a rounded zero
}
