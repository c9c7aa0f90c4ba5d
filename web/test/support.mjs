// What the web tests share: where the site, the native command line and the test data are,
// and the core loaded as the page loads it.
import { execFile } from 'node:child_process';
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

// The native command line's standard output as bytes; rejects on a non-zero exit status.
export function runCli(args) {
  return new Promise((resolve, reject) => {
    execFile(cli, args, { encoding: 'buffer', maxBuffer: 1 << 30 }, (error, stdout, stderr) => {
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
