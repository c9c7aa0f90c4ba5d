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
export const site = path.resolve(
  process.env.VOVAZED_SITE || path.join(repository, 'build-web', 'site'),
);
export const cli = path.resolve(
  process.env.VOVAZED_CLI || path.join(repository, 'build', 'cli', 'vovazed-ider-cli'),
);
export const testBlocks = path.join(repository, 'tests', 'data', 'test_blocks.csv');

// The shipped core.js, in node.
export async function loadCore() {
  const factory = createRequire(import.meta.url)(path.join(site, 'core.js'));
  return factory();
}

// The command line sees the tables the page sees: the shipped ones beside it, and the user's
// tables in a home of its own (none unless a test installs some there); no system folder.
export function cliHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-web-cli-'));
  process.on('exit', () => fs.rmSync(home, { recursive: true, force: true }));
  return {
    home,
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_DATA_DIRS: path.join(home, 'none'),
    },
  };
}

let defaultHome;

// The native command line's output: { stdout, stderr, status } as bytes and a number.
export function runCliStatus(args, { home, cwd } = {}) {
  if (!home) home = defaultHome ??= cliHome();
  return new Promise((resolve) => {
    execFile(
      cli,
      args,
      { encoding: 'buffer', maxBuffer: 1 << 30, env: home.env, cwd },
      (error, stdout, stderr) => {
        resolve({ stdout, stderr: stderr.toString(), status: error ? (error.code ?? 1) : 0 });
      },
    );
  });
}

// The native command line's standard output as bytes; rejects on a non-zero exit status.
export async function runCli(args, options) {
  const { stdout, stderr, status } = await runCliStatus(args, options);
  if (status !== 0)
    throw new Error(
      `${path.basename(cli)} ${args.join(' ')}: ${stderr || 'exit status ' + status}`,
    );
  return stdout;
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
  return (negative ? '-' : '') + digits; // printf keeps the sign of a rounded zero
}
