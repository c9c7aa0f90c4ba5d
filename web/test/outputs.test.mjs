// What leaves the page besides the tables: the assessment copied, downloaded as CSV and
// printed on A4, and the charts saved as PNG and SVG. The figures are the command line's.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { promisify } from 'node:util';
import { downloadOf, open, fresh, scratch, server, useBrowser } from './browser.mjs';
import { cli, runCli, tableText } from './support.mjs';

useBrowser('outputs', () =>
  assert.ok(fs.existsSync(cli), `the native command line ${cli} is built`),
);

const kStandLink = '#assess&species=Smrek&age=60&mean_height=24&basal_area=38';
const kTableLink = '#species=Smrek&site_index=30&level=2&start_age=5&periods=35';
const kStandArgs = ['--species', 'Smrek', '--age', '60', '--mean-height', '24'];

async function assessJson() {
  const args = [...kStandArgs, '--basal-area', '38', '--format', 'json'];
  return JSON.parse((await runCli(['assess', ...args])).toString('utf8'));
}

// The rows the page shows in its assessment: [name, value] as on screen.
function shownRows(page) {
  return page.evaluate(() => [
    ...[...document.querySelectorAll('#a-result dl.summary div:not([hidden])')].map((d) => [
      d.querySelector('dt').textContent.replace(/:$/, ''),
      d.querySelector('dd').textContent,
    ]),
    ...[...document.querySelectorAll('#a-values tbody tr')].map((tr) => [
      tr.cells[0].textContent,
      tr.cells[1].textContent,
    ]),
  ]);
}

function cells(text, separator) {
  return text
    .split('\r\n')
    .filter((line) => line !== '')
    .map((line) => line.split(separator));
}

describe('the assessment', () => {
  test('CSV and the clipboard hold the inputs and every shown figure, the site index as the command line gives it', async () => {
    const context = await fresh();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: server.url.replace(/\/$/, ''),
    });
    const page = await open(context, server.url, kStandLink);
    const json = await assessJson();
    const shown = await shownRows(page);
    // A value the core has none for is "–" on screen and an empty cell in a file.
    const expected = shown.map(([name, value]) => [name, value === '–' ? '' : value]);

    const csv = await downloadOf(page, () => page.click('#a-csv'));
    assert.equal(csv.name, 'Smrek bonitácia.csv');
    assert.deepEqual([...csv.bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    const rows = cells(csv.bytes.subarray(3).toString('utf8'), ',');
    assert.deepEqual(rows.slice(0, 5), [
      ['Drevina', 'Smrek'],
      ['Tabuľky', 'nediferencované RT'],
      ['Vek [roky]', '60'],
      ['Nameraná stredná výška [m]', '24'],
      ['Nameraná kruhová základňa [m²/ha]', '38'],
    ]);
    assert.deepEqual(rows.slice(5), expected);
    assert.deepEqual(rows[5], ['Bonita', tableText(json.site_index, 2)]);
    assert.deepEqual(rows[7], ['Zakmenenie', tableText(json.stocking, 2)]);

    await page.click('#a-copy');
    await page.waitForSelector('#a-copied:not([hidden])');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.deepEqual(cells(copied, '\t'), rows);

    // With the decimal comma: ";" between cells, the numbers with a comma.
    await page.check('#decimal-comma');
    const comma = await downloadOf(page, () => page.click('#a-csv'));
    const commaRows = cells(comma.bytes.subarray(3).toString('utf8'), ';');
    assert.deepEqual(commaRows[5], ['Bonita', tableText(json.site_index, 2, ',')]);
    assert.equal(commaRows.length, rows.length);
    assert.deepEqual(page.problems, []);
  });

  test('no result, no outputs: a stand outside the tables offers nothing to copy or save', async () => {
    const page = await open(
      await fresh(),
      server.url,
      '#assess&species=Smrek&age=60&mean_height=90',
    );
    assert.ok(await page.isVisible('#a-reason'));
    for (const id of ['#a-copy', '#a-csv', '#a-print']) assert.ok(await page.isDisabled(id), id);
  });

  test('printed on A4: the inputs, the site index, the figures and the fan', async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    const json = await assessJson();
    await page.emulateMedia({ media: 'print' });
    const layout = await page.evaluate(() => ({
      view: getComputedStyle(document.querySelector('#view-assess')).display,
      form: getComputedStyle(document.querySelector('#assess-form')).display,
      fan: document.querySelector('#a-fan canvas').getBoundingClientRect().width > 0,
      batch: getComputedStyle(document.querySelector('.batch')).display,
    }));
    assert.deepEqual(layout, { view: 'block', form: 'flex', fan: true, batch: 'none' });
    const pdf = path.join(scratch, 'assessment.pdf');
    fs.writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
    const info = (await promisify(execFile)('pdfinfo', [pdf])).stdout;
    assert.match(info, /Page size:\s+59[45]\.\d+ x 841\.\d+ pts \(A4\)/);
    assert.match(info, /Pages:\s+1\n/);
    const text = (await promisify(execFile)('pdftotext', ['-layout', pdf, '-'])).stdout;
    assert.match(text, /Bonitácia porastu/);
    assert.match(text, /Dátum: \d{1,2}\. \d{1,2}\. \d{4}/);
    assert.match(text, /Smrek/);
    assert.match(text, /Nameraná kruhová základňa \[m²\/ha\]:\s+38/);
    assert.ok(text.includes(tableText(json.site_index, 2)), 'the site index is printed');
    assert.match(text, /Rastové krivky bonitných stupňov/);
    assert.doesNotMatch(text, /Súbor porastov|Kopírovať/);
  });
});

// The width and height a PNG's header gives.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

describe('charts saved', () => {
  test('a growth chart as SVG with its title, axes, ticks and lines, and as PNG', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    await page.waitForSelector('#t-charts .chart canvas');
    const figure = page.locator('#t-charts figure').first();
    const title = await figure.locator('figcaption').textContent();
    const svg = await downloadOf(page, () => figure.locator('button[data-format=svg]').click());
    assert.equal(svg.name, title.replace(/[\\/:*?"<>|]/g, '_') + '.svg');
    const text = svg.bytes.toString('utf8');
    assert.match(text, /^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
    assert.ok(text.includes('>' + title.replace(/&/g, '&amp;') + '</text>'), 'its title');
    const lines = await page.evaluate(
      () =>
        document.querySelectorAll('#t-charts figure:first-child .u-legend .u-series').length - 1,
    );
    assert.equal((text.match(/<polyline /g) || []).length, lines, 'a line per series');
    // The age axis's ticks: ages of the table, rising.
    const xTicks = [...text.matchAll(/text-anchor="middle" fill="#333">([^<]*)</g)].map((m) =>
      Number(m[1]),
    );
    assert.ok(xTicks.length > 2, xTicks.join(' '));
    assert.ok(
      xTicks.every((t, i) => t >= 5 && t <= 180 && (i === 0 || t > xTicks[i - 1])),
      xTicks.join(' '),
    );

    const png = await downloadOf(page, () => figure.locator('button[data-format=png]').click());
    assert.equal(png.name, title.replace(/[\\/:*?"<>|]/g, '_') + '.png');
    const [w, h] = pngSize(png.bytes);
    const width = Number(/width="(\d+)"/.exec(text)[1]);
    const height = Number(/height="(\d+)"/.exec(text)[1]);
    assert.deepEqual([w, h], [width * 2, height * 2]);
    assert.deepEqual(page.problems, []);
  });

  test("the fan as SVG: the classes, the stand's curve dashed and the stand as a point", async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    const svg = await downloadOf(page, () => page.locator('.fan button[data-format=svg]').click());
    const text = svg.bytes.toString('utf8');
    assert.match(text, /Rastové krivky bonitných stupňov/);
    assert.equal((text.match(/<circle /g) || []).length, 1, 'the stand');
    assert.equal((text.match(/<polyline [^>]*stroke-dasharray/g) || []).length, 1);
    assert.ok((text.match(/<polyline /g) || []).length > 5, 'the classes');
    assert.deepEqual(page.problems, []);
  });
});
