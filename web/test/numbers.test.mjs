// Every series the WebAssembly build computes, cell by cell in the text of the table (each
// field's decimals, as the CSV export writes it), against the native command line: every
// integer site index of every computable species and stocking variant, with the built-in
// coefficients and with the synthetic test blocks. long double is wider there and its exp and
// log are only double precise, so the equality is checked, not assumed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import { test } from 'node:test';
import { inParallel, loadCore, runCli, testBlocks } from './support.mjs';

function allSeries(catalogue) {
  const jobs = [];
  for (const s of catalogue) {
    if (!s.computable) continue;
    for (const level of s.differentiated ? [0, 1, 2, 3] : [0])
      for (let site = s.minSiteIndex; site <= s.maxSiteIndex; ++site)
        jobs.push({
          species: s.code,
          siteIndex: site,
          level,
          startAge: 5,
          periods: 35,
          columns: [],
        });
  }
  return jobs;
}

function cliArgs(choice, extra) {
  const args = ['--species', String(choice.species), '--site-index', String(choice.siteIndex)];
  if (choice.level > 0) args.push('--level', String(choice.level));
  return [...args, ...extra];
}

const width = Math.max(2, os.availableParallelism ? os.availableParallelism() : 2);

for (const [name, coefficients] of [
  ['built-in coefficients', null],
  ['synthetic test blocks', testBlocks],
]) {
  test(`every cell of every series equals the native build's (${name})`, async (t) => {
    const core = await loadCore();
    const extra = coefficients ? ['--coefficients', coefficients] : [];
    if (coefficients) {
      const installed = core.installCoefficients(fs.readFileSync(coefficients), 'test_blocks.csv');
      assert.equal(installed.error, undefined);
    }
    const jobs = allSeries(core.catalogue(true));
    assert.ok(jobs.length > (coefficients ? 600 : 150), `${jobs.length} series`);
    let cells = 0;
    let worst = 0,
      identical = 0,
      exactCells = 0;
    const differences = [];
    await inParallel(jobs, width, async (choice) => {
      const [csv, json] = await Promise.all([
        runCli(cliArgs(choice, [...extra, '--format', 'csv'])),
        coefficients ? null : runCli(cliArgs(choice, ['--format', 'json'])),
      ]);
      const mine = core.seriesCsv(choice, 'point');
      assert.equal(mine.error, undefined);
      const theirs = csv.toString('utf8').split('\r\n');
      const ours = Buffer.from(mine.bytes).toString('utf8').split('\r\n');
      assert.equal(ours.length, theirs.length);
      for (let line = 2; line < ours.length; ++line) {
        const a = ours[line].split(','),
          b = theirs[line].split(',');
        for (let i = 0; i < b.length; ++i) {
          ++cells;
          if (a[i] !== b[i] && differences.length < 10)
            differences.push(
              `${JSON.stringify(choice)} row ${line - 2} column ${i}: ${a[i]} != ${b[i]}`,
            );
        }
      }
      // Full precision, reported only: how far the two builds' figures lie apart.
      if (!json) return;
      const native = JSON.parse(json.toString('utf8'));
      const values = core.seriesValues(choice).rows;
      native.forEach((row, r) =>
        Object.values(row).forEach((v, c) => {
          const w = values[r][c];
          ++exactCells;
          if (v === w) ++identical;
          else worst = Math.max(worst, Math.abs(v - w) / Math.max(Math.abs(v), Math.abs(w)));
        }),
      );
    });
    t.diagnostic(`${jobs.length} series, ${cells} cells compared as the table writes them`);
    if (exactCells > 0)
      t.diagnostic(
        `at full precision ${identical} of ${exactCells} cells identical, the largest relative difference ${worst.toExponential(2)}`,
      );
    assert.deepEqual(differences, []);
  });
}
