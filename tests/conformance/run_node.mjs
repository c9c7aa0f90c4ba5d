// The conformance cases through the web page's core, loaded in node as the page loads it
// (build-web/site/core.js) and called as the page calls it: the case's values written into the
// page's address and read back (writeAddress, readAddress), then read as the page reads an
// address (seriesRequest, standFromAddress) and shown as it shows a table or a stand
// (seriesTable, topHeightOffered, assess). The figures come from the same calls at full
// precision (seriesValues, assess's figures); a refusal is compared on its message and the
// value it names, in English and Slovak, as conformance.py compares them.
//
//   node tests/conformance/run_node.mjs [SITE_DIR]    (default: build-web/site, or VOVAZED_SITE)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(
  process.argv[2] || process.env.VOVAZED_SITE || path.join(here, '..', '..', 'build-web', 'site'),
);
const table = JSON.parse(fs.readFileSync(path.join(here, 'cases.json'), 'utf8'));
const languages = ['en', 'sk'];

// As conformance.same_figures: numbers within 1e-9, anything else equal.
function sameFigures(name, got) {
  const wrong = [];
  for (const [key, value] of Object.entries(table.figures[name])) {
    const have = got[key];
    if (typeof value === 'number' && typeof have === 'number') {
      const tolerance = Math.max(1e-9 * Math.max(Math.abs(have), Math.abs(value)), 1e-9);
      if (!(Math.abs(have - value) <= tolerance)) wrong.push(`${key}: ${have} != ${value}`);
    } else if (have !== value) {
      wrong.push(`${key}: ${JSON.stringify(have)} != ${JSON.stringify(value)}`);
    }
  }
  return wrong.join('; ') || null;
}

function seriesFigures(rows) {
  return {
    rows: rows.length,
    first_VEK: rows[0].VEK,
    first_HS_ZP: rows[0].HS_ZP,
    first_V_HBK_ZP: rows[0].V_HBK_ZP,
    last_VEK: rows.at(-1).VEK,
    last_HS_ZP: rows.at(-1).HS_ZP,
    last_N_ZP: rows.at(-1).N_ZP,
  };
}

// What the page shows for the case's values given in its address: { refused: { key, error } }
// or { figures }.
function throughPage(core, fieldNames, c) {
  const view = c.kind === 'series' ? 'table' : 'assess';
  const address = core.readAddress(core.writeAddress(view, Object.entries(c.values)));
  if (address.error) return { refused: address };
  if (address.view !== view) throw new Error(`the address opens ${address.view}, not ${view}`);
  if (c.kind === 'series') {
    const read = core.seriesRequest(address.pairs);
    if (read.error) return { refused: read };
    const shown = core.seriesTable(read.choice, 'comma');
    if (shown.error) return { refused: shown };
    const values = core.seriesValues(read.choice);
    const rows = values.rows.map((row) =>
      Object.fromEntries(fieldNames.map((name, i) => [name, row[i]])),
    );
    return { figures: seriesFigures(rows) };
  }
  const read = core.standFromAddress(address.pairs);
  if (read.error) return { refused: read };
  // The form's stand as main.js's standForm gives it to the core.
  const form = { ...read.stand };
  if (form.top_height !== undefined && !core.topHeightOffered(form)) {
    form.mean_height = form.top_height;
    delete form.top_height;
  }
  const shown = core.assess(form, 'comma');
  if (shown.error) return { refused: shown };
  return { figures: shown.figures };
}

function check(core, fieldNames, c, language) {
  core.setLanguage(language);
  const got = throughPage(core, fieldNames, c);
  if (got.refused) {
    if (!c.refused) return `refused: ${got.refused.error}`;
    const want = c.refused;
    if (got.refused.key !== want.key)
      return `refused on ${JSON.stringify(got.refused.key)}, not on ${JSON.stringify(want.key)}: ${got.refused.error}`;
    const message = got.refused.error;
    return message === want[language]
      ? null
      : `${JSON.stringify(message)} != ${JSON.stringify(want[language])}`;
  }
  if (c.refused) return `accepted, expected ${JSON.stringify(c.refused[language])}`;
  return sameFigures(c.figures, got.figures);
}

async function main() {
  const factory = createRequire(import.meta.url)(path.join(site, 'core.js'));
  const core = await factory();
  const fieldNames = core.fields().map((f) => f.name);
  let failures = 0;
  for (const c of table.cases)
    for (const language of languages) {
      let problem;
      try {
        problem = check(core, fieldNames, c, language);
      } catch (error) {
        problem = `failed: ${error && error.stack ? error.stack : error}`;
      }
      if (problem) {
        ++failures;
        console.log(`FAIL [${language}] ${c.name}: ${problem}`);
      }
    }
  core.setLanguage('sk');
  console.log(`${table.cases.length} cases, ${failures} failures`);
  return failures ? 1 : 0;
}

process.exitCode = await main();
