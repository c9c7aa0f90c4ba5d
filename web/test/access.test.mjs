// The page for every reader: axe-core finds no violation in any view at a phone's and a
// laptop's width, light and dark; the table's head stays in view and names its columns
// without hovering; the charts give their values where pointed at or tapped; the focus ring
// and the fan's lines stand out; a count of stands is said in good Slovak.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, test } from 'node:test';
import { downloadOf, open, fresh, scratch, server, useBrowser } from './browser.mjs';

useBrowser('access');

const kTableLink = '#species=Smrek&site_index=30&level=2&start_age=5&periods=35';
const kStandLink = '#assess&species=Smrek&age=60&mean_height=24&basal_area=38';
const axeSource = fs.readFileSync(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

// axe-core's violations in the page as it is: "rule: element …" for each.
async function violations(page) {
  // Evaluated by the browser's debugger, past the page's security policy, which keeps out any
  // script not of the site.
  await page.evaluate(axeSource);
  const result = await page.evaluate(() =>
    window.axe.run(document, { resultTypes: ['violations'] }),
  );
  return result.violations.flatMap((v) =>
    v.nodes.map((n) => `${v.id}: ${n.target.join(' ')} (${n.failureSummary})`),
  );
}

// WCAG's contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, bl] = css
      .match(/\d+(\.\d+)?/g)
      .slice(0, 3)
      .map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe('axe-core', () => {
  for (const width of [360, 1280])
    for (const scheme of ['light', 'dark'])
      test(`no violation in any view at ${width} px, ${scheme}`, async () => {
        const page = await open(
          await fresh({ viewport: { width, height: 800 }, colorScheme: scheme }),
          server.url,
          kTableLink,
        );
        const found = [];
        for (const view of ['table', 'assess', 'coefficients', 'tables']) {
          if (view === 'assess') await page.goto(server.url + kStandLink);
          else await page.click('#tab-' + view);
          found.push(...(await violations(page)).map((v) => `${view}: ${v}`));
        }
        assert.deepEqual(found, []);
        // Dark where the device asks for it.
        const background = await page.evaluate(
          () => getComputedStyle(document.documentElement).backgroundColor,
        );
        assert.equal(background === 'rgb(255, 255, 255)', scheme === 'light', background);
      });
});

describe('contrast', () => {
  for (const scheme of ['light', 'dark'])
    test(`${scheme}: the focus ring and the fan's class lines at least 3:1 against the page`, async () => {
      const page = await open(await fresh({ colorScheme: scheme }), server.url, kStandLink);
      await page.focus('#a-age');
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Tab');
      const colours = await page.evaluate(() => ({
        ring: getComputedStyle(document.activeElement).outlineColor,
        ringStyle: getComputedStyle(document.activeElement).outlineStyle,
        page: getComputedStyle(document.documentElement).backgroundColor,
        line: getComputedStyle(document.documentElement).getPropertyValue('--chart-class'),
      }));
      assert.equal(colours.ringStyle, 'solid');
      assert.ok(contrast(colours.ring, colours.page) >= 3, JSON.stringify(colours));
      const hex = colours.line.trim().slice(1);
      const line = `rgb(${[0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
      assert.ok(contrast(line, colours.page) >= 3, JSON.stringify(colours));
    });
});

describe('the growth table', () => {
  test('its head stays in view while the table scrolls and names each column with its unit', async () => {
    const page = await open(
      await fresh({ viewport: { width: 1280, height: 600 } }),
      server.url,
      kTableLink,
    );
    const head = page.locator('#t-table thead th[data-field="G_ZP"]');
    assert.deepEqual(await head.locator('span:visible').allTextContents(), [
      'G_ZP',
      'kruhová základňa ZP',
      '[m²/ha]',
    ]);
    const before = await head.boundingBox();
    await page.evaluate(() => {
      const box = document.querySelector('#t-result .table-scroll');
      box.scrollIntoView();
      box.scrollTop = 400;
    });
    const box = await page.locator('#t-result .table-scroll').boundingBox();
    const after = await head.boundingBox();
    assert.ok(Math.abs(after.y - box.y) <= 2, `the head at ${after.y}, its box at ${box.y}`);
    assert.equal(after.height, before.height);
    assert.equal(await page.isVisible('#t-legend'), false);
  });

  test('on a phone the head is compact (code and unit) with a legend of the names below', async () => {
    const page = await open(
      await fresh({ viewport: { width: 360, height: 740 } }),
      server.url,
      kTableLink,
    );
    const head = page.locator('#t-table thead th[data-field="G_ZP"]');
    assert.deepEqual(await head.locator('span:visible').allTextContents(), ['G_ZP', '[m²/ha]']);
    assert.ok(await page.isVisible('#t-legend'));
    const legend = await page.evaluate(() =>
      [...document.querySelectorAll('#t-legend div')].map((d) => d.textContent),
    );
    assert.equal(legend.length, 23);
    assert.ok(legend.includes('G_ZPkruhová základňa ZP [m²/ha]'), legend.join('|'));
  });

  test('"Žiadne" and "Všetky" are counted in the summary', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    const summary = () => page.textContent('#t-characteristics-summary');
    assert.match(await summary(), /\(23 z 23\)$/);
    await page.click('#t-characteristics-summary');
    await page.click('#t-none');
    assert.match(await summary(), /\(0 z 23\)$/);
    await page.check('#t-characteristics input[data-field="HS_ZP"]');
    assert.match(await summary(), /\(1 z 23\)$/);
    await page.click('#t-all');
    assert.match(await summary(), /\(23 z 23\)$/);
  });
});

describe('chart values', () => {
  test('pointed at, a growth chart shows the values at that age as the table writes them', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    const chart = page.locator('#t-charts .chart').first();
    await chart.locator('canvas').waitFor();
    await chart.locator('.u-over').hover();
    const legend = await chart.evaluate((c) =>
      [...c.querySelectorAll('.u-legend .u-series')].map((s) => [
        s.querySelector('.u-label').textContent,
        s.querySelector('.u-value').textContent,
      ]),
    );
    const age = legend[0][1];
    assert.match(age, /^\d+$/);
    const row = await page.evaluate(
      (age) =>
        [...document.querySelectorAll('#t-table tbody tr')].find(
          (tr) => tr.cells[0].textContent === age,
        ).cells.length,
      age,
    );
    assert.ok(row > 1);
    // Each line's value is the cell of its column in the table's row of that age.
    for (const [label, value] of legend.slice(1)) {
      const cell = await page.evaluate(
        ({ age, label }) => {
          const heads = [...document.querySelectorAll('#t-table thead th')];
          const column = heads.findIndex((th) => th.title.startsWith(label));
          const tr = [...document.querySelectorAll('#t-table tbody tr')].find(
            (r) => r.cells[0].textContent === age,
          );
          return column < 0 ? null : tr.cells[column].textContent;
        },
        { age, label },
      );
      assert.equal(value, cell, label);
    }
  });

  test('a change updates the charts in place, their values those of the new table', async () => {
    const page = await open(await fresh(), server.url, kTableLink);
    await page.locator('#t-charts .chart canvas').first().waitFor();
    await page.evaluate(() => (document.querySelector('#t-charts canvas').dataset.first = 'yes'));
    await page.selectOption('#t-site-index', '20');
    await page.waitForFunction(() =>
      /Bonita: 20/.test(document.querySelector('#t-heading').textContent),
    );
    const chart = page.locator('#t-charts .chart').first();
    await chart.locator('.u-over').hover();
    // The legend, pointed at, gives the new table's cell of its first line at that age.
    await page.waitForFunction(() => {
      const chart = document.querySelector('#t-charts .chart');
      const [label, age, value] = [
        chart.querySelectorAll('.u-legend .u-label')[1].textContent,
        ...[...chart.querySelectorAll('.u-legend .u-value')].slice(0, 2).map((v) => v.textContent),
      ];
      const heads = [...document.querySelectorAll('#t-table thead th')];
      const column = heads.findIndex((th) => th.title.startsWith(label));
      const row = [...document.querySelectorAll('#t-table tbody tr')].find(
        (tr) => tr.cells[0].textContent === age,
      );
      return row && column > 0 && row.cells[column].textContent === value;
    });
    assert.equal(await chart.locator('canvas').getAttribute('data-first'), 'yes');
  });

  test('tapped on a touch screen, the fan says the age and the nearest curve', async () => {
    const page = await open(
      await fresh({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true }),
      server.url,
      kStandLink,
    );
    await page.locator('#a-fan .u-over').tap();
    await page.waitForFunction(() =>
      /·/.test(document.querySelector('.fan .reading')?.textContent),
    );
    assert.match(
      await page.textContent('.fan .reading'),
      /^vek \[roky\]: \d+ · (Bonita \d+|porast.*): \d+(\.\d)?$/,
    );
  });
});

describe('words', () => {
  for (const [stands, said] of [
    [1, '1 porast'],
    [3, '3 porasty'],
    [5, '5 porastov'],
  ])
    test(`an inventory of ${stands} is "${said}"`, async () => {
      const page = await open(await fresh(), server.url, kStandLink);
      const file = path.join(scratch, `porasty-${stands}.csv`);
      fs.writeFileSync(file, 'species,age,mean_height\n' + 'Smrek,60,24\n'.repeat(stands));
      await downloadOf(page, () => page.setInputFiles('#b-file', file));
      assert.match(await page.textContent('#b-status'), new RegExp(`^Hotovo: ${said} za `));
    });
});

describe('the address', () => {
  test("a wrong stand in the address is said once, and the form shows no other stand's figures", async () => {
    const page = await open(await fresh(), server.url, kStandLink);
    await page.goto(server.url + '#assess&species=Smrek&age=abc&mean_height=24');
    await page.waitForFunction(() => !document.querySelector('#message').hidden);
    const text = await page.evaluate(() => document.body.innerText);
    assert.equal(text.split('Vek "abc" nie je číslo').length - 1, 1, text);
    assert.deepEqual(
      await page.evaluate(() =>
        ['#a-age', '#a-height', '#a-basal'].map((id) => document.querySelector(id).value),
      ),
      ['', '', ''],
    );
    // Typed anew, the stand is assessed.
    await page.uncheck('#a-basal-check');
    await page.fill('#a-age', '60');
    await page.fill('#a-height', '24');
    await page.waitForFunction(() => document.querySelector('#a-site-index').textContent !== '');
    assert.ok(await page.isHidden('#message'));
  });
});
