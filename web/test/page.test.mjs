// The page in Debian's chromium, against the native command line built beside it (which finds
// the same shipped yield tables): the deep links, the downloads byte for byte, the inventory
// file through the Web Worker, the coefficients, the yield tables and the user's own, the
// address's errors, a phone's width, keyboard and names, print, and that the page makes no
// request outside its folder and logs no error, from disk and from a server.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { promisify } from 'node:util';
import { downloadOf, fileUrl, open, fresh, scratch, server, useBrowser } from './browser.mjs';
import {
  cli,
  cliHome,
  makeInventory,
  runCli,
  runCliStatus,
  tableText,
  testBlocks,
} from './support.mjs';

useBrowser('page', () => assert.ok(fs.existsSync(cli), `the native command line ${cli} is built`));

const kFields = [
  'VEK',
  'HH_ZP',
  'HS_ZP',
  'DS_ZP',
  'N_ZP',
  'G_ZP',
  'V_KSK_ZP',
  'V_SSK_ZP',
  'V_HBK_ZP',
  'F_HBK_ZP',
  'HS_HP',
  'DS_HP',
  'N_HP',
  'G_HP',
  'V_HBK_HP',
  'BP_HBK_HP',
  'HS_PP',
  'DS_PP',
  'N_PP',
  'V_HBK_PP',
  'SUM_HBK_PP',
  'COP_HBK',
  'CBP',
  'CPP',
];
const kDecimals = [0, 1, 1, 1, 0, 1, 0, 0, 0, 3, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1];
const kTableLink = '#species=Smrek&site_index=30&level=2&start_age=5&periods=35';
const kShippedTables = fs
  .readdirSync(new URL('../../data/tables', import.meta.url))
  .filter((name) => name.endsWith('.csv')).length;
const kStandLink = '#assess&species=Smrek&age=60&mean_height=24&basal_area=38';

function scratchFile(name, bytes) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, bytes);
  return file;
}

// What `assess --input --language sk` writes for the file (exit status 4, rows with errors, is
// no failure): the page is Slovak, so is its result's error column.
async function cliAssessInput(input, extra = []) {
  const output = path.join(scratch, `expected-${path.basename(input)}`);
  fs.rmSync(output, { force: true });
  try {
    await runCli(['assess', '--input', input, '--output', output, '--language', 'sk', ...extra]);
  } catch (error) {
    if (!fs.existsSync(output)) throw error;
  }
  return fs.readFileSync(output);
}

async function cliJson(args, home) {
  return JSON.parse((await runCli(args, { home })).toString('utf8'));
}

async function shownTable(page) {
  return page.evaluate(() => ({
    names: [...document.querySelectorAll('#t-table thead th')].map((th) => th.dataset.field),
    titles: [...document.querySelectorAll('#t-table thead th')].map((th) => th.title),
    rows: [...document.querySelectorAll('#t-table tbody tr')].map((tr) =>
      [...tr.cells].map((c) => c.textContent),
    ),
  }));
}

function expectedRows(json, mark) {
  return json.map((row) =>
    kFields.map((name, c) =>
      c > 0 && !(row[name] > 0) ? '–' : tableText(row[name], kDecimals[c], mark),
    ),
  );
}

describe('growth table', () => {
  test('the deep link shows every cell as the command line computes it, rounded as the grid shows it', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    const json = await cliJson([
      '--species',
      'Smrek',
      '--site-index',
      '30',
      '--level',
      '2',
      '--format',
      'json',
    ]);
    const shown = await shownTable(page);
    assert.deepEqual(shown.names, kFields);
    assert.equal(shown.titles[1], 'horná výška ZP [m]');
    assert.equal(shown.titles[0], 'vek [roky]');
    assert.equal(shown.rows.length, 35);
    assert.deepEqual(shown.rows, expectedRows(json, '.'));
    assert.match(await page.textContent('#t-heading'), /Drevina: Smrek\s+Bonita: 30\s+ZU: 2/);
    await page.waitForFunction(
      () => document.querySelectorAll('#t-charts figure canvas').length === 7,
    );

    await page.check('#decimal-comma');
    assert.deepEqual((await shownTable(page)).rows, expectedRows(json, ','));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('CSV downloads the bytes of --format csv in both decimal conventions, the book those of book --csv', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    const args = ['--species', 'Smrek', '--site-index', '30', '--level', '2', '--format', 'csv'];
    let csv = await downloadOf(page, () => page.click('#t-csv'));
    assert.equal(csv.name, 'Smrek bonita 30.csv');
    assert.deepEqual(csv.bytes, await runCli(args));
    await page.check('#decimal-comma');
    csv = await downloadOf(page, () => page.click('#t-csv'));
    assert.deepEqual(csv.bytes, await runCli([...args, '--decimal-comma']));

    const book = await downloadOf(page, () => page.click('#t-book'));
    const bookFile = path.join(scratch, 'book.csv');
    await runCli([
      'book',
      '--species',
      'Smrek',
      '--level',
      '2',
      '--decimal-comma',
      '--csv',
      bookFile,
    ]);
    assert.deepEqual(book.bytes, fs.readFileSync(bookFile));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a choice in the form changes the table and the address, and is remembered on the next visit', async () => {
    const context = await fresh();
    const page = await open(context, server.url, kTableLink);
    await page.selectOption('#t-site-index', '24');
    await page.fill('#t-periods', '10');
    await page.dispatchEvent('#t-periods', 'change');
    assert.equal(await page.locator('#t-table tbody tr').count(), 10);
    assert.match(page.url(), /#species=Smrek&site_index=24&level=2&start_age=5&periods=10$/);
    const json = await cliJson([
      '--species',
      'Smrek',
      '--site-index',
      '24',
      '--level',
      '2',
      '--periods',
      '10',
      '--format',
      'json',
    ]);
    assert.deepEqual((await shownTable(page)).rows, expectedRows(json, '.'));
    await page.close();

    const again = await open(context, server.url);
    assert.equal(await again.inputValue('#t-site-index'), '24');
    assert.equal(await again.locator('#t-table tbody tr').count(), 10);
  });

  test('a wrong value in the address is said, and no table is shown', async () => {
    const cases = [
      ['#species=Smrek&site_index=44', /Bonita 44 je mimo rozsahu 12 až 42 dreviny Smrek\./],
      ['#species=Smrekovec&site_index=30', /Neznáma drevina "Smrekovec"\./],
      ['#species=Breza&site_index=20&level=2', /Breza nemá diferencované tabuľky/],
      ['#species=Jedľa&site_index=30', /Koeficienty dreviny Jedľa nie sú nainštalované/],
      [
        '#species=Smrek&site_index=30&start_age=7',
        /Počiatočný vek "7" nie je 5, 10, …, 100 rokov\./,
      ],
      [
        '#species=Smrek&site_index=30&periods=36',
        /Počet 5 r\. periód "36" nie je celé číslo od 1 do 35\./,
      ],
      ['#species=Smrek&site_index=30&fields=HH_ZP,XX', /Charakteristika "XX" nie je pole tabuľky/],
      ['#species=Smrek&site_idex=30', /Neznámy údaj "site_idex"\./],
      ['#species=Smrek&site_index=3%ZZ', /nie je platne zakódovaná/],
      ['#assess&species=Smrek&age=abc&mean_height=24', /Vek .abc. nie je číslo/],
      [
        '#assess&species=Smrek&age=60&mean_height=24,5,1',
        /Stredná výška .24,5,1. má oddeľovač tisícov alebo viac desatinných znamienok/,
      ],
      ['#assess&species=Smrek&age=60&mean_height=24&share=0', /Zastúpenie/],
      ['#assess&species=Smrek&age=60&mean_height=24&top_height=27', /stredná aj horná výška/],
      [
        '#assess&table=fichte-bayrn&age=60&mean_height=24',
        /fichte-bayrn.*žiadna nainštalovaná tabuľka nemá tento názov; nainštalované \(77\)/,
      ],
      [
        '#assess&species=Buk&table=fichte-bayern&age=60&mean_height=24',
        /Tabuľka .fichte-bayern. je pre drevinu Smrek, nie Buk/,
      ],
      ['#assess&table=fichte-bayern&level=2&age=60&mean_height=24', /nemá zásobové úrovne/],
      ['#assess&species=Smrek&age=60&mean_height=24&extrapolate=1&extrapolate', /dvakrát/],
    ];
    const page = await open(await fresh(), server.url, kTableLink);
    for (const [hash, message] of cases) {
      await page.goto(server.url + hash);
      await page.waitForSelector('html[data-ready]');
      assert.match(await page.textContent('#message'), message, hash);
      assert.ok(await page.isVisible('#message'), hash);
      assert.ok(await page.isHidden('#t-result'), hash);
      assert.ok(await page.isHidden('#a-result'), hash);
    }
    // The species by code, and only the characteristics asked for.
    await page.goto(server.url + '#species=1&site_index=30&fields=HS_ZP,N_ZP');
    await page.waitForSelector('html[data-ready]');
    assert.ok(await page.isHidden('#message'));
    assert.deepEqual((await shownTable(page)).names, ['VEK', 'HS_ZP', 'N_ZP']);
    // Any whole site index of the range, as the command line takes it; the form shows it.
    await page.goto(server.url + '#species=Smrek&site_index=31&periods=3');
    await page.waitForSelector('html[data-ready]');
    assert.ok(await page.isHidden('#message'));
    assert.equal(await page.inputValue('#t-site-index'), '31');
    assert.equal(await page.locator('#t-table tbody tr').count(), 3);
    await page.close();
  });

  test('print: A4 with title, heading and date, the header repeated on every page', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    await page.emulateMedia({ media: 'print' });
    const layout = await page.evaluate(() => ({
      title: getComputedStyle(document.querySelector('.print-title')).display,
      form: getComputedStyle(document.querySelector('#table-form')).display,
      charts: getComputedStyle(document.querySelector('#t-charts')).display,
      header: getComputedStyle(document.querySelector('#t-table thead')).display,
      page: getComputedStyle(document.querySelector('#t-result')).page,
    }));
    assert.deepEqual(layout, {
      title: 'block',
      form: 'none',
      charts: 'none',
      header: 'table-header-group',
      page: 'wide',
    });
    // The page's own size: A4, landscape for the wide table.
    const a4 = scratchFile('a4.pdf', await page.pdf({ preferCSSPageSize: true }));
    const info = (await promisify(execFile)('pdfinfo', [a4])).stdout;
    assert.match(info, /Page size:\s+841\.\d+ x 59[45]\.\d+ pts \(A4\)/);
    const a4Text = (await promisify(execFile)('pdftotext', ['-layout', a4, '-'])).stdout;
    assert.match(a4Text, /Vovazed ider z rastových tabuliek/);
    assert.match(a4Text, /Dátum: \d{1,2}\. \d{1,2}\. \d{4}/);
    assert.match(a4Text, /Drevina: Smrek\s+Bonita: 30\s+ZU: 2/);
    // Rows made taller run the table over pages, each with its column titles.
    await page.evaluate(() => {
      for (const cell of document.querySelectorAll('#t-table tbody td'))
        cell.style.paddingTop = '18px';
    });
    const tall = scratchFile('tall.pdf', await page.pdf({ preferCSSPageSize: true }));
    const pages = (await promisify(execFile)('pdftotext', ['-layout', tall, '-'])).stdout
      .split('\f')
      .filter((p) => p.trim());
    assert.ok(pages.length > 1, `${pages.length} pages`);
    for (const text of pages) {
      assert.match(text, /VEK/);
      assert.match(text, /\[roky\]/);
      assert.match(text, /celk\.priemerný/);
    }
    await page.close();
  });
});

// The shown results of a stand are those of `assess ARGS --format json`, with the stocking's
// remark, the tabulated mark and the labels of `--format table`.
async function assertShowsAssessment(page, args, home) {
  const json = await cliJson(['assess', ...args, '--format', 'json'], home);
  const shown = await page.evaluate(() =>
    Object.fromEntries(
      [...document.querySelectorAll('#a-result [data-field]')].map((e) => [
        e.dataset.field,
        e.hidden ? null : e.textContent,
      ]),
    ),
  );
  const expected = {
    table: json.table === undefined ? null : 'tabuľková: ' + json.table,
    site_index: tableText(json.site_index, 2),
    site_index_class: String(json.site_index_class),
    stocking: json.stocking === null ? '–' : tableText(json.stocking, 2),
  };
  // A yield table lists the fields it has, as `tables show` heads them.
  let fields = kFields;
  if (json.table !== undefined) {
    const given = args.indexOf('--table');
    const shown = (
      await runCli(['tables', 'show', given >= 0 ? args[given + 1] : json.table], { home })
    ).toString('utf8');
    const header = /^ *BONITA +VEK +(.*)$/m.exec(shown)[1].trim().split(/ +/);
    fields = kFields.filter((name, c) => c === 0 || header.includes(name));
    assert.ok(fields.length > 2 && fields.length < kFields.length, fields.join(' '));
  }
  kFields.forEach((name, c) => {
    if (fields.includes(name))
      expected[name] =
        json.values[name] === null ? '–' : tableText(json.values[name], kDecimals[c]);
  });
  // The command line's Slovak table writes decimal commas; the page here shows points.
  const table = (await runCli(['assess', ...args, '--format', 'table'], { home }))
    .toString('utf8')
    .replace(/(\d),(\d)/g, '$1.$2');
  expected.stocking_remark = /^Zakmenenie:\s+\S+(?: \((.*)\))?$/m.exec(table)[1] ?? '';
  const lines = table.split('\n');
  // "Label:   value" lines of the table, the plan's figures indented.
  const line = Object.fromEntries(
    lines
      .map((l) => /^\s*([^:]+):\s+(.*)$/.exec(l))
      .filter(Boolean)
      .map((m) => [m[1], m[2]]),
  );
  expected.share = line['Zastúpenie'];
  expected.area = line['Výmera'];
  expected.extrapolated = json.extrapolated ? /^Bonita:\s+\S+ \((.*)\)$/m.exec(table)[1] : null;
  // The six figures of the plan with their units, or "–" and the reason.
  const plan = await page.evaluate(() =>
    [...document.querySelectorAll('#a-plan div')].map((row) => [
      row.querySelector('dt').textContent.replace(/:$/, ''),
      row.querySelector('dd').dataset.field,
    ]),
  );
  assert.deepEqual(
    plan.map(([, name]) => name),
    ['growing_stock_ha', 'growing_stock', 'increment_ha', 'increment', 'thinning_ha', 'thinning'],
  );
  for (const [label, name] of plan) {
    assert.ok(line[label] !== undefined, `${label} as in the command line`);
    expected[name] = line[label];
  }
  for (const [name, value] of Object.entries(json))
    if (
      name.startsWith('growing_stock') ||
      name.startsWith('increment') ||
      name.startsWith('thinning')
    )
      assert.ok(
        value === null
          ? expected[name].startsWith('– (')
          : expected[name].startsWith(tableText(value, 1) + ' '),
        `${name}: ${value} as "${expected[name]}"`,
      );
  assert.deepEqual(shown, expected);
  for (const label of await page.locator('#a-result dt:visible').allTextContents())
    assert.ok(
      lines.some((line) => line.trimStart().startsWith(label)),
      `${label} as in the command line`,
    );
  // On a yield table, the class system as the command line names it.
  if (json.table !== undefined) {
    const system = await page.textContent('#a-class-system');
    assert.ok(
      lines.some((line) => line.startsWith('Bonitný systém:') && line.endsWith(' ' + system)),
      system,
    );
  }
  assert.ok(await page.isVisible('#a-fan canvas'));
}

describe('stand assessment', () => {
  const standCases = [
    [
      kStandLink,
      ['--species', 'Smrek', '--age', '60', '--mean-height', '24', '--basal-area', '38'],
    ],
    [
      '#assess&species=Smrek&level=2&age=85&top_height=31.5',
      ['--species', 'Smrek', '--level', '2', '--age', '85', '--top-height', '31.5'],
    ],
    [
      '#assess&species=agat&age=42&mean_height=17.3&basal_area=21.5',
      ['--species', 'Agát', '--age', '42', '--mean-height', '17.3', '--basal-area', '21.5'],
    ],
    // Stocked above what the tables describe: a remark with numbers.
    [
      '#assess&species=Smrek&age=60&mean_height=24&basal_area=90',
      ['--species', 'Smrek', '--age', '60', '--mean-height', '24', '--basal-area', '90'],
    ],
  ];
  for (const [hash, args] of standCases)
    test(`the deep link ${hash} shows what assess --format json gives`, async () => {
      const page = await open(await fresh(), server.url, hash);
      await assertShowsAssessment(page, args);
      assert.deepEqual(page.problems, []);
      await page.close();
    });

  test('a stand outside the tables shows the reason and no figures', async () => {
    const page = await open(
      await fresh(),
      server.url,
      '#assess&species=Smrek&age=60&mean_height=2',
    );
    assert.match(await page.textContent('#a-reason'), /je mimo tabuliek dreviny Smrek/);
    assert.ok(await page.isHidden('#a-result'));
    await page.close();
  });
});

describe("the planner's view", () => {
  // Stocking estimated or from a basal area, the species' share and the stand's area: the six
  // figures (or "–" and why) as `assess` gives them; numbers with a comma read as with a point.
  const planCases = [
    [
      '#assess&species=Smrek&age=60&mean_height=24&stocking=0,8&share=60&area=2,5',
      ['--species', 'Smrek', '--age', '60', '--mean-height', '24', '--stocking', '0.8'],
      ['--share', '60', '--area', '2.5'],
    ],
    [
      '#assess&species=Smrek&level=2&age=85&top_height=31.5&basal_area=41&share=35',
      ['--species', 'Smrek', '--level', '2', '--age', '85', '--top-height', '31.5'],
      ['--basal-area', '41', '--share', '35'],
    ],
    // No stocking: every figure missing, with the reason.
    [
      '#assess&species=Smrek&age=60&mean_height=24&area=3',
      ['--species', 'Smrek', '--age', '60', '--mean-height', '24', '--area', '3'],
      [],
    ],
    // The table ends before the thinning's ten years.
    [
      '#assess&species=Smrek&age=170&mean_height=30&stocking=1',
      ['--species', 'Smrek', '--age', '170', '--mean-height', '30', '--stocking', '1'],
      [],
    ],
    [
      '#assess&table=fichte-bayern&age=60&mean_height=24&basal_area=38&area=1,5',
      ['--table', 'fichte-bayern', '--age', '60', '--mean-height', '24', '--basal-area', '38'],
      ['--area', '1.5'],
    ],
  ];
  for (const [hash, stand, plan] of planCases)
    test(`${hash} shows the figures of assess`, async () => {
      const page = await open(await fresh(), server.url, hash);
      await assertShowsAssessment(page, [...stand, ...plan]);
      assert.deepEqual(page.problems, []);
      await page.close();
    });

  test("the stand's growth table is shown, downloaded and copied as assess --projection gives it", async () => {
    const context = await fresh();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: server.url.replace(/\/$/, ''),
    });
    const page = await open(
      context,
      server.url,
      '#assess&species=Smrek&level=2&age=45&mean_height=18&stocking=0,9',
    );
    const args = ['assess', '--species', 'Smrek', '--level', '2', '--age', '45'];
    args.push('--mean-height', '18', '--stocking', '0.9', '--projection');
    const csv = await runCli([...args, '--format', 'csv']);
    // The rows as the CSV writes them, "–" where it has no value.
    const rows = csv
      .toString('utf8')
      .split('\r\n')
      .slice(3, -1)
      .map((line) => line.split(',').map((cell) => cell || '–'));
    assert.equal(rows.length, 27);
    const shown = await page.evaluate(() => ({
      names: [...document.querySelectorAll('#a-projection-table thead th')].map(
        (th) => th.dataset.field,
      ),
      rows: [...document.querySelectorAll('#a-projection-table tbody tr')].map((tr) =>
        [...tr.cells].map((c) => c.textContent),
      ),
      note: document.querySelector('#a-projection-note').textContent,
    }));
    assert.deepEqual(shown.names, kFields);
    assert.deepEqual(shown.rows, rows);
    // The CSV quotes the note, which holds commas.
    assert.equal(shown.note, csv.toString('utf8').split('\r\n')[1].replace(/^"|"$/g, ''));

    const download = await downloadOf(page, () => page.click('#a-projection-csv'));
    assert.equal(download.name, 'Rastová tabuľka porastu.csv');
    assert.deepEqual(download.bytes, csv);

    await page.click('#a-projection-copy');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, (await runCli(args)).toString('utf8'));
    assert.deepEqual(page.problems, []);

    // On a yield table there is none, and the page says why.
    await page.selectOption('#a-species', 'table:fichte-bayern');
    await page.waitForFunction(() => !document.querySelector('#a-projection-reason').hidden);
    assert.ok(await page.isHidden('#a-projection'));
    assert.match(await page.textContent('#a-projection-reason'), /len z tabuliek modelu/);
    await page.close();
  });

  test('an inventory naming its stands downloads the sums of --totals beside the result', async () => {
    const input = scratchFile(
      'porasty-sucty.csv',
      'porast,drevina,vek,stredna_vyska,kruhova_zakladna,zakmenenie,zastupenie,vymera\n' +
        '1,Smrek,60,24,38,,70,2.5\n' +
        '1,Buk,60,22,,0.9,30,\n' +
        '2,Smrek,80,28,40,,100,1.2\n' +
        '3,Smrek,60,2,,1,100,1\n',
    );
    const totals = path.join(scratch, 'expected-sucty.csv');
    const expected = await cliAssessInput(input, ['--totals', totals]);
    const page = await open(await fresh(), server.url, kStandLink);
    const result = await downloadOf(page, () => page.setInputFiles('#b-file', input));
    assert.equal(result.name, 'porasty-sucty bonitácia.csv');
    const sums = await downloadOf(page, () => page.click('#b-totals'));
    assert.ok(result.bytes.equals(expected), 'the result as the command line writes it');
    assert.equal(sums.name, 'porasty-sucty súčty.csv');
    assert.ok(sums.bytes.equals(fs.readFileSync(totals)), 'the sums as --totals writes them');
    assert.match(await page.textContent('#b-summary'), /Spolu: zásoba \d+,\d m³/);
    // A file without a stand column has no sums.
    await downloadOf(page, () =>
      page.setInputFiles(
        '#b-file',
        scratchFile('bez-porastov.csv', 'drevina,vek,stredna_vyska\nSmrek,60,24\n'),
      ),
    );
    assert.ok(await page.isHidden('#b-totals'));
    assert.doesNotMatch(await page.textContent('#b-summary'), /Spolu/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe('extrapolation', () => {
  test('ticked, a stand a little beyond the outermost class is assessed and marked; unticked, refused', async () => {
    const page = await open(
      await fresh(),
      server.url,
      '#assess&table=fichte-bayern&age=60&mean_height=27,5&extrapolate',
    );
    assert.ok(await page.isChecked('#a-extrapolate'));
    const stand = ['--table', 'fichte-bayern', '--age', '60', '--mean-height', '27.5'];
    await assertShowsAssessment(page, [...stand, '--extrapolate']);
    assert.match(await page.textContent('#a-extrapolated'), /^extrapolované: /);

    // The Slovak message's numbers with the page's decimal comma, as the command line's.
    await page.check('#decimal-comma');
    await page.uncheck('#a-extrapolate');
    await page.waitForFunction(() => document.querySelector('#a-result').hidden);
    const refused = await runCliStatus(['assess', ...stand, '--language', 'sk']);
    assert.equal(refused.status, 4);
    assert.equal(
      await page.textContent('#a-reason'),
      /^vovazed-ider-cli assess: (.*)$/m.exec(refused.stderr)[1],
    );
    assert.doesNotMatch(page.url(), /extrapolate/);

    // Within the table, ticked or not, nothing is marked.
    await page.uncheck('#decimal-comma');
    await page.check('#a-extrapolate');
    await page.fill('#a-height', '24');
    await page.waitForFunction(() => !document.querySelector('#a-result').hidden);
    assert.ok(await page.isHidden('#a-extrapolated'));
    await assertShowsAssessment(page, [
      '--table',
      'fichte-bayern',
      '--age',
      '60',
      '--mean-height',
      '24',
      '--extrapolate',
    ]);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe('numbers as typed', () => {
  test('the stand is typed in text fields with a decimal keyboard', async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    const inputs = await page.evaluate(() =>
      ['a-age', 'a-height', 'a-basal', 'a-stocking-input', 'a-share-input', 'a-area-input'].map(
        (id) => [document.getElementById(id).type, document.getElementById(id).inputMode],
      ),
    );
    assert.deepEqual(inputs, [['text', 'numeric'], ...Array(5).fill(['text', 'decimal'])]);
    await page.close();
  });

  test('"24,5" gives the result of 24.5, and "1,8" a stocking of 1.8', async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    await page.fill('#a-height', '24,5');
    await page.waitForFunction(() => location.hash.includes('mean_height=24,5'));
    const stand = ['--species', 'Smrek', '--age', '60', '--mean-height', '24.5'];
    await assertShowsAssessment(page, [...stand, '--basal-area', '38']);

    await page.uncheck('#a-basal-check');
    await page.fill('#a-stocking-input', '1,8');
    await page.waitForFunction(() => location.hash.includes('stocking=1,8'));
    assert.equal(await page.textContent('#a-stocking'), '1.80');
    await assertShowsAssessment(page, [...stand, '--stocking', '1.8']);
    // The same stand typed with points.
    await page.fill('#a-height', '24.5');
    await page.fill('#a-stocking-input', '1.8');
    await assertShowsAssessment(page, [...stand, '--stocking', '1.8']);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("the growth table's start age and periods are text read by the core; a wrong one shows no table", async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    const inputs = await page.evaluate(() =>
      ['t-start-age', 't-periods'].map((id) => [
        document.getElementById(id).type,
        document.getElementById(id).inputMode,
      ]),
    );
    assert.deepEqual(inputs, [
      ['text', 'numeric'],
      ['text', 'numeric'],
    ]);
    // Said as the command line says them.
    for (const [id, text, option] of [
      ['#t-periods', 'abc', '--periods'],
      ['#t-periods', '36', '--periods'],
      ['#t-start-age', '7', '--start-age'],
      ['#t-start-age', '1,5', '--start-age'],
    ]) {
      const cli = await runCliStatus([
        ...['--species', 'Smrek', '--site-index', '30', '--level', '2', '--language', 'sk'],
        ...[option, text],
      ]);
      assert.notEqual(cli.status, 0, `${option} ${text}`);
      const message = new RegExp(`${option}: (.*)$`, 'm').exec(cli.stderr)[1];
      await page.fill(id, text);
      await page.dispatchEvent(id, 'change');
      assert.equal(await page.textContent('#t-reason'), message, text);
      assert.ok(await page.isHidden('#t-result'), text);
      await page.fill(id, id === '#t-periods' ? '35' : '5');
      await page.dispatchEvent(id, 'change');
      assert.ok(await page.isVisible('#t-result'), text);
    }
    assert.equal(await page.locator('#t-table tbody tr').count(), 35);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // Anything else is refused with the words of the core, as the command line says them.
  const refused = [
    ['#a-height', 'abc', '--mean-height'],
    ['#a-height', '1.234,5', '--mean-height'],
    ['#a-height', '24,5,1', '--mean-height'],
    ['#a-height', '24 m', '--mean-height'],
    ['#a-basal', '3O', '--basal-area'],
    ['#a-age', '60.5', '--age'],
  ];
  test('anything else is refused with the message of the command line', async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    for (const [input, text, option] of refused) {
      const args = ['assess', '--species', 'Smrek', '--age', '60', '--mean-height', '24'];
      args.push('--basal-area', '38', '--language', 'sk');
      args[args.indexOf(option) + 1] = text;
      const cli = await runCliStatus(args);
      assert.equal(cli.status, 2, `${option} ${text}`);
      const message = new RegExp(`${option}: (.*)$`, 'm').exec(cli.stderr)[1];
      await page.goto(server.url + kStandLink);
      await page.waitForSelector('html[data-ready]');
      await page.fill(input, text);
      await page.waitForFunction(() => !document.querySelector('#a-reason').hidden);
      assert.equal(await page.textContent('#a-reason'), message, `${input} "${text}"`);
      assert.ok(await page.isHidden('#a-result'));
    }
    await page.close();
  });
});

describe('inventory file', () => {
  // A generated inventory (the benchmarks' generator: mixed species, a few rows in error).
  async function inventory(rows) {
    const file = path.join(scratch, `porasty-${rows}.csv`);
    if (!fs.existsSync(file)) {
      assert.ok(fs.existsSync(makeInventory), `the native ${makeInventory} is built`);
      await promisify(execFile)(makeInventory, [String(rows), file]);
    }
    return file;
  }

  test('10,000 stands through the Worker download the bytes of assess --input', async () => {
    const input = await inventory(10000);
    const totals = path.join(scratch, 'expected-10000-totals.csv');
    const expected = await cliAssessInput(input, ['--totals', totals]);
    const page = await open(await fresh(), server.url, kStandLink);
    const result = await downloadOf(page, () => page.setInputFiles('#b-file', input));
    assert.equal(result.name, 'porasty-10000 bonitácia.csv');
    assert.ok(result.bytes.equals(expected), 'the same bytes as the command line');
    // The generated file names its stands: their sums as --totals writes them.
    const sums = await downloadOf(page, () => page.click('#b-totals'));
    assert.ok(sums.bytes.equals(fs.readFileSync(totals)), 'the sums of --totals');
    assert.match(await page.textContent('#b-summary'), /Načítané porasty: 10000/);
    assert.match(await page.textContent('#b-summary'), /riadok \d+: /);
    // Slovak numbers, as in the summary.
    assert.match(await page.textContent('#b-status'), /Hotovo: 10000 porastov za \d+,\d s/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('Cancel stops every Worker at once and leaves no download', async () => {
    const input = await inventory(300000);
    const context = await fresh();
    await context.addInitScript(workersOf(3));
    const page = await open(context, server.url, kStandLink);
    let downloads = 0;
    page.on('download', () => ++downloads);
    await page.setInputFiles('#b-file', input);
    await page.waitForFunction(() =>
      /Posúdené porasty: [1-9]/.test(document.querySelector('#b-status').textContent),
    );
    assert.equal(page.workers().length, 3, 'a Worker for each core');
    // The page answers while the workers work.
    assert.equal(await page.evaluate(() => 6 * 7), 42);
    await page.click('#b-cancel');
    assert.match(await page.textContent('#b-status'), /Prerušené; nič sa neuložilo/);
    await page.waitForTimeout(1500);
    assert.equal(downloads, 0);
    assert.equal(page.workers().length, 0, 'no Worker left');
    assert.ok(await page.isDisabled('#b-cancel'));
    // Nothing left in the private file system either.
    assert.deepEqual(await privateFiles(page), []);
    await page.close();
  });

  // A file of several parts for several Workers: quoted cells with separators, doubled quotes
  // and line ends, stands whose area a row in an earlier part gave (and rows giving another),
  // and rows in error.
  function awkwardInventory(name, rows) {
    let text = '\ufeffporast;drevina;vek;stredna_vyska;zakmenenie;vymera;pozn\r\n';
    for (let i = 0; i < rows; ++i) {
      const area = i < 97 ? '2,5' : i % 211 === 0 ? '9' : '';
      const species = i % 53 === 0 ? 'Xyz' : 'Smrek';
      const age = 20 + (i % 120);
      const note = i % 5 ? 'x' : `"riadok ${i}; ""úvodzovky""\r\nďalší"`;
      text +=
        `P${i % 97};${species};${i % 71 === 0 ? '' : age};${6 + Math.floor(age / 5)},5;0,9;` +
        `${area};${note}\r\n`;
    }
    return scratchFile(name, text);
  }

  // The page's browser as one with `count` cores.
  function workersOf(count) {
    return `Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => ${count} });`;
  }

  // The command line's summary as the page shows it, without the time.
  async function cliSummary(input) {
    const run = await runCliStatus([
      'assess',
      '--input',
      input,
      '--output',
      path.join(scratch, `summary-${path.basename(input)}`),
      '--language',
      'sk',
      '--totals',
      path.join(scratch, `summary-totals-${path.basename(input)}`),
    ]);
    return run.stderr.replace(/^vovazed-ider-cli assess: /, '').trim();
  }
  const withoutTime = (text) => text.replace(/čas: [\d,]+ s/, 'čas').trim();

  async function privateFiles(page) {
    return page.evaluate(async () => {
      const names = [];
      for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
      return names;
    });
  }

  test('several Workers give the bytes, sums and summary of the command line for a file with bad rows and quoted cells', async () => {
    const input = awkwardInventory('nepokojne.csv', 30000);
    const totals = path.join(scratch, 'expected-nepokojne-totals.csv');
    const expected = await cliAssessInput(input, ['--totals', totals]);
    const summary = await cliSummary(input);
    const context = await fresh();
    await context.addInitScript(workersOf(4));
    const page = await open(context, server.url, kStandLink);
    const result = await downloadOf(page, () => page.setInputFiles('#b-file', input));
    assert.equal(result.name, 'nepokojne bonitácia.csv');
    assert.ok(result.bytes.equals(expected), 'the same bytes as the command line');
    const sums = await downloadOf(page, () => page.click('#b-totals'));
    assert.ok(sums.bytes.equals(fs.readFileSync(totals)), 'the sums of --totals');
    assert.equal(withoutTime(await page.textContent('#b-summary')), withoutTime(summary));
    assert.match(summary, /Spolu: zásoba \d/);
    assert.match(
      result.bytes.toString(),
      /Výmera 9 sa líši od výmery 2,5 porastu ""P\d+"" z riadku \d+/,
    );
    assert.match(await page.textContent('#b-status'), /Hotovo: 30000 porastov/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('where the browser cannot write a file, the result comes in numbered parts of bounded size', async () => {
    const input = awkwardInventory('po-castiach.csv', 30000);
    const expected = await cliAssessInput(input);
    const context = await fresh();
    await context.addInitScript(
      workersOf(2) +
        'delete StorageManager.prototype.getDirectory; window.showSaveFilePicker = undefined;',
    );
    const page = await open(context, server.url, kStandLink);
    // A few parts (each of whole parts the Workers return).
    const limit = Math.floor(expected.length / 5);
    await page.$eval('#b-file', (input, limit) => (input.dataset.partBytes = limit), limit);
    await page.setInputFiles('#b-file', input);
    // Each part is downloaded by a click; the run waits for it.
    const parts = [];
    while (!/Hotovo/.test(await page.textContent('#b-status'))) {
      await page.waitForSelector('#b-part:not([hidden]), #b-status:text-matches("Hotovo")');
      if (await page.isHidden('#b-part')) break;
      assert.match(await page.textContent('#b-note'), new RegExp(`časť ${parts.length + 1} `));
      parts.push(await downloadOf(page, () => page.click('#b-part')));
    }
    assert.ok(parts.length >= 3, `${parts.length} parts`);
    parts.forEach((p, i) => assert.equal(p.name, `po-castiach bonitácia ${i + 1}.csv`));
    for (const part of parts.slice(0, -1))
      assert.ok(part.bytes.length >= limit && part.bytes.length < limit + (8 << 20));
    assert.ok(
      Buffer.concat(parts.map((p) => p.bytes)).equals(expected),
      "the parts joined are the command line's bytes",
    );
    assert.match(
      await page.textContent('#b-status'),
      new RegExp(`stiahol v ${parts.length} častiach „po-castiach bonitácia 1.csv“`),
    );
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The dialogue asking where to save cannot be answered in a headless browser: it gives a
  // file of the private file system instead, and the page writes into it as into any file.
  const kChosenFile =
    "window.showSaveFilePicker = async () => (await navigator.storage.getDirectory()).getFileHandle('vybrany.csv', { create: true });";

  async function chosenBytes(page) {
    return Buffer.from(
      await page.evaluate(async () => {
        const file = await (
          await (await navigator.storage.getDirectory()).getFileHandle('vybrany.csv')
        ).getFile();
        return [...new Uint8Array(await file.arrayBuffer())];
      }),
    );
  }

  test('a file chosen to save in is written as the result is made, and nothing is downloaded', async () => {
    const input = awkwardInventory('do-suboru.csv', 8000);
    const expected = await cliAssessInput(input);
    const context = await fresh();
    await context.addInitScript(workersOf(2) + kChosenFile);
    const page = await open(context, server.url, kStandLink);
    let downloads = 0;
    page.on('download', () => ++downloads);
    await page.setInputFiles('#b-file', input);
    await page.waitForFunction(() =>
      /Hotovo/.test(document.querySelector('#b-status').textContent),
    );
    assert.match(await page.textContent('#b-status'), /výsledok je uložený v súbore „vybrany.csv“/);
    assert.ok(
      (await chosenBytes(page)).equals(expected),
      'the chosen file holds the bytes of the command line',
    );
    assert.equal(downloads, 0);
    await page.close();
  });

  test('cancelled, the chosen file is left unwritten and the page says so', async () => {
    const input = await inventory(300000);
    const context = await fresh();
    await context.addInitScript(workersOf(2) + kChosenFile);
    const page = await open(context, server.url, kStandLink);
    await page.setInputFiles('#b-file', input);
    await page.waitForFunction(() =>
      /Posúdené porasty: [1-9]/.test(document.querySelector('#b-status').textContent),
    );
    await page.click('#b-cancel');
    assert.match(
      await page.textContent('#b-status'),
      /Prerušené; do súboru „vybrany.csv“ sa nič nezapísalo/,
    );
    await page.waitForTimeout(500);
    assert.equal((await chosenBytes(page)).length, 0);
    assert.equal(page.workers().length, 0);
    await page.close();
  });

  test('a file without the required columns is refused with the reason', async () => {
    const input = scratchFile('zle.csv', 'drevina,vyska\nSmrek,20\n');
    const page = await open(await fresh(), server.url, kStandLink);
    let downloads = 0;
    page.on('download', () => ++downloads);
    await page.setInputFiles('#b-file', input);
    await page.waitForFunction(() => !document.querySelector('#b-summary').hidden);
    assert.match(await page.textContent('#b-summary'), /sa nedá posúdiť: .*vek/);
    assert.equal(downloads, 0);
    await page.close();
  });
});

describe('yield tables', () => {
  // Names as `tables list` gives them, "(user)" marking the user's own.
  async function cliTableNames(home) {
    const lines = (await runCli(['tables', 'list'], { home }))
      .toString('utf8')
      .trim()
      .split('\n')
      .slice(1);
    return lines
      .map((line) => /^(\S+)( \(user\))?/.exec(line))
      .map((m) => (m[2] ? m[1] + ' (user)' : m[1]));
  }

  // The list's names by species: [species, [name, ...]] in the order shown.
  async function pageTableGroups(page) {
    await page.click('#tab-tables');
    return page.evaluate(() =>
      [...document.querySelectorAll('#y-list tbody')].map((body) => [
        body.querySelector('tr.group th').textContent,
        [...body.querySelectorAll('tr[data-table]')].map(
          (tr) => tr.dataset.table + (tr.querySelector('button') ? ' (user)' : ''),
        ),
      ]),
    );
  }

  async function pageTableNames(page) {
    return (await pageTableGroups(page)).flatMap(([, names]) => names).sort();
  }

  // The choices the assessment offers as tables, by species: [label, [name, ...]].
  const offeredTableGroups = (page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('#a-species optgroup:not(:first-child)')].map((group) => [
        group.label,
        [...group.querySelectorAll('option')].map((o) => o.value.replace(/^table:/, '')),
      ]),
    );
  const offeredTables = async (page) =>
    (await offeredTableGroups(page)).flatMap(([, names]) => names).sort();

  test('the page lists the tables `tables list` lists and offers each in the assessment', async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    const expected = (await cliTableNames()).sort();
    assert.equal(expected.length, 77);
    assert.deepEqual(await offeredTables(page), expected);
    // Grouped by species: each species once, the tables of each naming it, as in the choice.
    const offered = await offeredTableGroups(page);
    const groups = await pageTableGroups(page);
    assert.deepEqual(await pageTableNames(page), expected);
    assert.deepEqual(
      groups.map(([species]) => species),
      offered.map(([species]) => species),
    );
    assert.equal(new Set(groups.map(([species]) => species)).size, groups.length);
    const spruce = groups.find(([species]) => species === 'Smrek');
    assert.ok(spruce && spruce[1].includes('fichte-bayern'), JSON.stringify(spruce));
    assert.ok(groups[0][0] === 'Smrek', 'the catalogue order: spruce first');
    // Every table of a group names its species (the list's species column).
    const speciesOf = await page.evaluate(() =>
      Object.fromEntries(
        [...document.querySelectorAll('#y-list tr[data-table]')].map((tr) => [
          tr.dataset.table,
          tr.cells[1].textContent,
        ]),
      ),
    );
    for (const [species, names] of groups.slice(0, 1))
      for (const name of names) assert.match(speciesOf[name], new RegExp(species, 'i'), name);
    assert.match(page.url(), /#tables$/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  const tableCases = [
    [
      '#assess&table=fichte-bayern&age=60&mean_height=24&basal_area=38',
      ['--table', 'fichte-bayern', '--age', '60', '--mean-height', '24', '--basal-area', '38'],
    ],
    [
      '#assess&table=fichte-bayern&age=85&top_height=31.5',
      ['--table', 'fichte-bayern', '--age', '85', '--top-height', '31.5'],
    ],
    // Classes falling with the class number (class 1 best), measured beyond the model's 175 years.
    [
      '#assess&table=eiche-juttner&age=180&mean_height=28&basal_area=30',
      ['--table', 'eiche-juttner', '--age', '180', '--mean-height', '28', '--basal-area', '30'],
    ],
    // A coppice table of relative classes (the species served by one table: the user's own, below).
    [
      '#assess&table=traubeneiche-sp-hungary-fatermesi-tablak&age=30&mean_height=10',
      ['--table', 'traubeneiche-sp-hungary-fatermesi-tablak', '--age', '30', '--mean-height', '10'],
    ],
  ];
  for (const [hash, args] of tableCases)
    test(`the deep link ${hash} shows what assess --format json gives, marked as tabulated`, async () => {
      const page = await open(await fresh(), server.url, hash);
      await assertShowsAssessment(page, args);
      assert.ok(await page.isVisible('#a-tabulated'));
      assert.deepEqual(page.problems, []);
      await page.close();
    });

  test('a species several tables name is refused as the command line refuses it, and a table chosen in the form', async () => {
    const page = await open(
      await fresh(),
      server.url,
      '#assess&species=Jedľa&age=60&mean_height=20',
    );
    const refused = await runCliStatus([
      'assess',
      '--species',
      'Jedľa',
      '--age',
      '60',
      '--mean-height',
      '20',
    ]);
    assert.equal(refused.status, 3);
    const names = /\(([^)]*)\); give one of them/.exec(refused.stderr)[1];
    assert.match(
      await page.textContent('#a-reason'),
      new RegExp(`uvádza ju viac tabuliek \\(4\\): ${names}; zadajte jednu`),
    );
    assert.ok(await page.isHidden('#a-result'));
    // The species' option says why; its table is chosen instead.
    assert.match(await page.getAttribute('#a-species option[value="3"]', 'title'), /tanne-nwd/);
    await page.selectOption('#a-species', 'table:tanne-nwd');
    assert.ok(await page.isDisabled('#a-level'));
    await page.waitForFunction(() => !document.querySelector('#a-result').hidden);
    assert.match(page.url(), /#assess&table=tanne-nwd&age=60&mean_height=20$/);
    await assertShowsAssessment(page, [
      '--table',
      'tanne-nwd',
      '--age',
      '60',
      '--mean-height',
      '20',
    ]);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a stand outside a table shows the reason and still the fan of its classes', async () => {
    const page = await open(
      await fresh(),
      server.url,
      '#assess&table=fichte-bayern&age=60&mean_height=60',
    );
    const refused = await runCliStatus([
      'assess',
      '--table',
      'fichte-bayern',
      '--age',
      '60',
      '--mean-height',
      '60',
    ]);
    assert.equal(refused.status, 4);
    assert.ok(await page.isHidden('#a-result'));
    assert.ok((await page.textContent('#a-reason')).length > 0);
    assert.ok(await page.isVisible('#a-fan canvas'));
    await page.close();
  });

  test('an inventory with a table column through the Worker downloads the bytes of assess --input', async () => {
    const input = scratchFile(
      'tabulky.csv',
      'porast,drevina,tabulka,vek,stredna_vyska,horna_vyska,kruhova_zakladna\n' +
        '1,Smrek,,60,24,,38\n' +
        '1,,fichte-bayern,60,24,,38\n' +
        '2,,fichte-bayern,85,,31.5,\n' +
        '2,Dub výmladkový,,30,10,,\n' +
        '3,Jedľa,,60,20,,\n' +
        '3,,eiche-juttner,180,28,,30\n' +
        '4,,fichte-bayrn,60,24,,\n' +
        '4,Smrek,fichte-bayern,60,24,,\n' +
        '5,,fichte-bayern,60,60,,\n',
    );
    const expected = await cliAssessInput(input);
    assert.match(expected.toString('utf8'), /,fichte-bayern,/);
    const page = await open(await fresh(), server.url, kStandLink);
    const result = await downloadOf(page, () => page.setInputFiles('#b-file', input));
    assert.ok(result.bytes.equals(expected), 'the same bytes as the command line');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // A made-up table naming Jedľa, which then serves Jedľa as the user's own.
  const ownTable =
    '# title: Moja jedľa\n# class: made up [m]\n# species: Jedľa\n' +
    'BONITA,VEK,HS_ZP,HH_ZP,G_ZP,V_HBK_ZP\n' +
    '1,20,5,6,10,50\n1,40,12,14,20,150\n1,60,18,20,28,300\n' +
    '2,20,7,8,12,70\n2,40,15,17,24,200\n2,60,22,24,32,380\n';

  test("a user's table is checked, used as the command line uses it, kept across visits and in the Worker, and removable", async () => {
    const file = scratchFile('moja-jedla.csv', ownTable);
    const context = await fresh();
    const page = await open(context, server.url, '#tables');

    // A bad file: nothing added, the file, line and reason as `tables install` says them.
    const bad = scratchFile(
      'zla-tabulka.csv',
      ownTable.replace('2,40,15,17,24,200', '2,40,15,x,24,200'),
    );
    await page.setInputFiles('#y-file', bad);
    await page.waitForFunction(() => !document.querySelector('#y-message').hidden);
    const cli = await runCliStatus(['tables', 'install', 'zla-tabulka.csv'], {
      home: cliHome(),
      cwd: path.dirname(bad),
    });
    assert.equal(cli.status, 1);
    const where = /: (zla-tabulka\.csv:\d+): /.exec(cli.stderr)[1];
    assert.equal(where, 'zla-tabulka.csv:9');
    assert.match(
      await page.textContent('#y-message'),
      new RegExp(`^Tabuľka sa nepridala: ${where}: .*„x“`),
    );
    assert.equal(await page.locator('#y-list tr[data-table]').count(), 77);

    await page.setInputFiles('#y-file', file);
    await page.waitForFunction(() =>
      /je pridaná/.test(document.querySelector('#y-message').textContent),
    );
    const home = cliHome();
    await runCli(['tables', 'install', file], { home });
    assert.deepEqual(await pageTableNames(page), (await cliTableNames(home)).sort());
    assert.ok((await pageTableNames(page)).includes('moja-jedla (user)'));
    // The user's own table first among the tables naming its species.
    const fir = (await pageTableGroups(page)).find(([species]) => species === 'Jedľa');
    assert.equal(fir[1][0], 'moja-jedla (user)');

    // Jedľa is now served by the user's own table, as the command line serves it.
    const stand = ['--age', '50', '--mean-height', '16', '--basal-area', '25'];
    await page.goto(server.url + '#assess&species=Jedľa&age=50&mean_height=16&basal_area=25');
    await page.waitForSelector('html[data-ready]');
    await assertShowsAssessment(page, ['--species', 'Jedľa', ...stand], home);
    assert.equal(await page.textContent('#a-tabulated'), 'tabuľková: moja-jedla');
    await page.close();

    // Kept across visits: chosen by the form, the same as `assess --table FILE`.
    const again = await open(context, server.url, kStandLink);
    await again.selectOption('#a-species', 'table:moja-jedla');
    await again.fill('#a-age', '50');
    await again.fill('#a-height', '16');
    await again.check('#a-basal-check');
    await again.fill('#a-basal', '25');
    await again.waitForFunction(
      () => document.querySelector('#a-tabulated').textContent === 'tabuľková: moja-jedla',
    );
    await assertShowsAssessment(again, ['--table', file, ...stand]);
    // The Worker has it too.
    const input = scratchFile(
      'vlastna.csv',
      'tabulka,drevina,vek,stredna_vyska\nmoja-jedla,,50,16\n,Jedľa,40,13\n,Buk,80,20\n',
    );
    const output = path.join(scratch, 'vlastna-cli.csv');
    await runCliStatus(['assess', '--input', input, '--output', output, '--language', 'sk'], {
      home,
    });
    const batch = await downloadOf(again, () => again.setInputFiles('#b-file', input));
    assert.ok(
      batch.bytes.equals(fs.readFileSync(output)),
      'the same bytes as the command line with the table installed',
    );

    // Removed: from the list, the assessment's choices and the browser's storage.
    await again.click('#tab-tables');
    await again.click('#y-list tr[data-table="moja-jedla"] button');
    await again.waitForFunction(() =>
      /je odstránená/.test(document.querySelector('#y-message').textContent),
    );
    assert.equal(await again.locator('#y-list tr[data-table]').count(), 77);
    await again.reload();
    await again.waitForSelector('html[data-ready]');
    assert.deepEqual(await pageTableNames(again), (await cliTableNames()).sort());
    assert.ok(!(await offeredTables(again)).includes('moja-jedla'));
    assert.deepEqual(again.problems, []);
    await again.close();
  });
});

// The removal goes through IndexedDB first; the page says so when it is done.
const removed = (page) =>
  page.waitForFunction(() => /odstránené/.test(document.querySelector('#c-message').textContent));

describe('coefficients', () => {
  test('a good file installs and is kept across visits, a bad one changes nothing, and they can be removed', async () => {
    const page = await open(await fresh(), server.url, '#coefficients');
    const firStatus = () =>
      page.getAttribute('#c-species tbody tr:nth-child(2) td:nth-child(3)', 'data-computable');
    assert.equal(await firStatus(), 'false');

    await page.setInputFiles('#c-file', testBlocks);
    await page.waitForFunction(() =>
      /sú nainštalované/.test(document.querySelector('#c-message').textContent),
    );
    assert.equal(await firStatus(), 'true');

    const bad = scratchFile('zle.csv', 'code,k,value\n3,1,1.5\n3,2,abc\n');
    await page.setInputFiles('#c-file', bad);
    await page.waitForFunction(() =>
      /Riadok 3/.test(document.querySelector('#c-message').textContent),
    );
    assert.equal(
      await page.textContent('#c-message'),
      'Súbor koeficientov sa nedá nainštalovať, nič sa nezmenilo.\nSúbor: zle.csv\nRiadok 3: hodnota „abc“ nie je číslo.',
    );
    assert.equal(await firStatus(), 'true');

    // Kept across visits: the table of fir from the synthetic blocks, as the command line gives it.
    await page.goto(server.url + '#species=Jedľa&site_index=30');
    await page.waitForSelector('html[data-ready]');
    const json = await cliJson([
      '--species',
      'Jedľa',
      '--site-index',
      '30',
      '--coefficients',
      testBlocks,
      '--format',
      'json',
    ]);
    assert.deepEqual((await shownTable(page)).rows, expectedRows(json, '.'));

    await page.goto(server.url + '#coefficients');
    await page.waitForSelector('html[data-ready]');
    await page.click('#c-remove');
    await removed(page);
    assert.equal(await firStatus(), 'false');
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    assert.equal(await firStatus(), 'false');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe('anywhere', () => {
  for (const [where, base] of [
    ['from disk (file://)', () => fileUrl],
    ['from a static server', () => server.url],
  ])
    test(`opened ${where}: every part works with no console error and no request outside the folder`, async () => {
      const page = await open(await fresh(), base(), kTableLink);
      assert.equal(await page.locator('#t-table tbody tr').count(), 35);
      await page.click('#tab-assess');
      // Read after the growth table was shown, the shipped tables are all offered.
      assert.equal(
        await page.locator('#a-species option[value^="table:"]').count(),
        kShippedTables,
      );
      await page.fill('#a-age', '70');
      await page.fill('#a-height', '25');
      await page.waitForFunction(() => document.querySelector('#a-site-index').textContent !== '');
      await page.click('#tab-coefficients');
      await page.setInputFiles('#c-file', testBlocks);
      await page.waitForFunction(() =>
        /sú nainštalované/.test(document.querySelector('#c-message').textContent),
      );
      await page.click('#c-remove');
      await removed(page);
      await page.click('#tab-assess');
      const input = scratchFile('male.csv', 'species,age,mean_height\nSmrek,60,24\nBuk,80,20\n');
      const result = await downloadOf(page, () => page.setInputFiles('#b-file', input));
      assert.deepEqual(result.bytes, await cliAssessInput(input));
      assert.deepEqual(page.problems, []);
      await page.close();
    });

  test('on a 360-px-wide phone only the table scrolls sideways', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    await page.setViewportSize({ width: 360, height: 740 });
    for (const view of ['#tab-table', '#tab-assess', '#tab-coefficients', '#tab-tables']) {
      await page.click(view);
      const widths = await page.evaluate(() => ({
        page: document.documentElement.scrollWidth,
        window: window.innerWidth,
        table: document.querySelector('.table-scroll').scrollWidth,
        box: document.querySelector('.table-scroll').clientWidth,
      }));
      assert.ok(widths.page <= widths.window, `${view}: the page is ${widths.page} px wide`);
      if (view === '#tab-table')
        assert.ok(widths.table > widths.box, 'the table scrolls in its box');
    }
    await page.click('#tab-table');
    const shots = process.env.VOVAZED_SCREENSHOTS;
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, 'table-360.png') });
    }
    // VEK stays in view when the table scrolls sideways.
    const before = await page.locator('#t-table tbody tr:first-child th').boundingBox();
    await page.evaluate(() => (document.querySelector('.table-scroll').scrollLeft = 400));
    const after = await page.locator('#t-table tbody tr:first-child th').boundingBox();
    assert.equal(after.x, before.x);
    await page.close();
  });

  test('every control has an accessible name and the tabs work by keyboard', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    const unnamed = await page.evaluate(() =>
      [...document.querySelectorAll('input, select, button, [tabindex="0"]')]
        .filter((e) => {
          const labelled = e.labels && [...e.labels].some((l) => l.textContent.trim());
          const named =
            e.getAttribute('aria-label') ||
            e.getAttribute('aria-labelledby') ||
            e.textContent.trim();
          return !labelled && !named;
        })
        .map((e) => e.outerHTML.slice(0, 80)),
    );
    assert.deepEqual(unnamed, []);
    await page.focus('#tab-table');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-assess');
    assert.ok(await page.isVisible('#view-assess'));
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'a-species');
    await page.close();
  });
});
