// The web page's figures: page load to the first table (from disk and from a server, cold and
// warm), one series in the browser, the whole catalogue, generated inventories through the
// page's Web Workers against the native command line (which uses every core), the browser's
// peak memory for a big inventory, and the site's size.
//
//   node bench/figures.mjs [N,N,...] [MiB]   (from web/, after scripts/build-web.sh and the
//                                             native build; default 100000,1000000 and 200)
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { fileUrl, launch, launchWithProfile, open, startServer } from '../test/browser.mjs';
import { kib, siteSizes } from '../site-size.mjs';
import { cli, makeInventory, site } from '../test/support.mjs';

// node bench/figures.mjs [stands,stands,...] [MiB of the big inventory, 0: none]
const counts = (process.argv[2] || '100000,1000000')
  .split(',')
  .map(Number)
  .filter((n) => n > 0);
const bigMiB = Number(process.argv[3] ?? 200);
const run = promisify(execFile);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kLink = '#species=Smrek&site_index=30&level=2&start_age=5&periods=35';

// The resident memory of every process this one started (the browser and its renderers,
// GPU and worker processes), in bytes.
function browserMemory() {
  const parents = new Map();
  const rss = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(pid), Number(fields[1]));
      rss.set(Number(pid), Number(fields[21]) * 4096);
    } catch {
      // Gone meanwhile.
    }
  }
  let total = 0;
  for (const [pid, bytes] of rss) {
    let up = parents.get(pid);
    while (up && up !== process.pid) up = parents.get(up);
    if (up === process.pid) total += bytes;
  }
  return total;
}

let browser = await launch();
let user = null;
const server = await startServer();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-figures-'));
try {
  for (const [where, base] of [
    ['file://', fileUrl],
    ['server', server.url],
  ]) {
    const times = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext();
      const page = await open(context, base, kLink);
      times.push(
        await page.evaluate(() => performance.getEntriesByName('vovazed-ready')[0].startTime),
      );
      await context.close();
    }
    console.log(
      `page load to the first table (${where}${where === 'server' ? ', cold' : ''}): median ${median(times).toFixed(0)} ms of ${times.map((t) => t.toFixed(0)).join(', ')}`,
    );
  }
  {
    // Warm: the same browser profile again, the site kept by the service worker.
    const context = await browser.newContext();
    const page = await open(context, server.url, kLink);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    const times = [];
    for (let i = 0; i < 5; ++i) {
      await page.reload();
      await page.waitForSelector('html[data-ready]');
      times.push(
        await page.evaluate(() => performance.getEntriesByName('vovazed-ready')[0].startTime),
      );
    }
    await context.close();
    console.log(
      `page load to the first table (server, warm, from the service worker's cache): median ${median(times).toFixed(0)} ms of ${times.map((t) => t.toFixed(0)).join(', ')}`,
    );
  }

  const context = await browser.newContext({ acceptDownloads: true });
  const inPage = await (
    await open(context, server.url, kLink)
  ).evaluate(async () => {
    const core = await vovazedCoreSource()();
    const choice = { species: 1, siteIndex: 30, level: 2, startAge: 5, periods: 35, columns: [] };
    let t = performance.now();
    for (let i = 0; i < 50; ++i)
      core.seriesTable({ ...choice, siteIndex: 12 + (i % 16) * 2 }, 'comma');
    const series = (performance.now() - t) / 50;
    const select = document.querySelector('#t-site-index');
    const shown = [];
    for (const s of ['24', '26', '28', '30', '32']) {
      t = performance.now();
      select.value = s;
      select.dispatchEvent(new Event('change', { bubbles: true }));
      shown.push(performance.now() - t);
    }
    let count = 0;
    t = performance.now();
    for (const s of core.catalogue(true)) {
      if (!s.computable) continue;
      for (const level of s.differentiated ? [0, 1, 2, 3] : [0])
        for (let site = s.minSiteIndex; site <= s.maxSiteIndex; ++site, ++count)
          core.seriesValues({
            species: s.code,
            siteIndex: site,
            level,
            startAge: 5,
            periods: 35,
            columns: [],
          });
    }
    return { series, shown, catalogue: performance.now() - t, count };
  });
  await context.close();
  console.log(
    `one series in the core (table texts and chart curves): ${inPage.series.toFixed(1)} ms`,
  );
  console.log(
    `one series shown (form change to table and charts drawn): median ${median(inPage.shown).toFixed(1)} ms`,
  );
  console.log(
    `whole catalogue (${inPage.count} series, every integer site index and variant): ${inPage.catalogue.toFixed(0)} ms`,
  );

  // Inventories through the page's Workers against the native command line (every core),
  // each downloaded and compared byte for byte; the browser's memory sampled throughout. In a
  // browser with a profile on disk, as a user's is: without one the browser keeps the
  // origin's private file system, where the output is written, in memory.
  await browser.close();
  browser = null;
  user = await launchWithProfile();
  const page = await open(user.context, server.url, kLink);
  const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
  const workers = await page.evaluate(() => navigator.hardwareConcurrency);
  async function inventory(label, input) {
    const stands = Number(label);
    const output = path.join(scratch, 'vysledok.csv');
    let t = performance.now();
    await run(cli, ['assess', '--input', input, '--output', output, '--language', 'sk']).catch(
      () => null,
    );
    const native = (performance.now() - t) / 1000;
    const before = browserMemory();
    let peak = before;
    const sampler = setInterval(() => (peak = Math.max(peak, browserMemory())), 250);
    t = performance.now();
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: 3600000 }),
      page.setInputFiles('#b-file', input),
    ]);
    const downloaded = path.join(scratch, 'web.csv');
    await download.saveAs(downloaded);
    const web = (performance.now() - t) / 1000;
    clearInterval(sampler);
    const same = await run('cmp', [downloaded, output]).then(
      () => true,
      () => false,
    );
    const mib = fs.statSync(input).size / 2 ** 20;
    console.log(
      `${stands} stands (${mib.toFixed(0)} MiB): page with ${workers} Workers ${web.toFixed(1)} s ` +
        `(${Math.round(stands / web)} stands/s), native command line on ${cores} cores ` +
        `${native.toFixed(1)} s (${Math.round(stands / native)} stands/s), page/native ` +
        `${(web / native).toFixed(2)}; the same bytes: ${same}`,
    );
    console.log(
      `  browser's resident memory (all its processes): ${(before / 2 ** 20).toFixed(0)} MiB before, ` +
        `peak ${(peak / 2 ** 20).toFixed(0)} MiB`,
    );
    console.log(`  status line: ${await page.textContent('#b-status')}`);
    fs.rmSync(downloaded, { force: true });
    fs.rmSync(output, { force: true });
  }
  await page.click('#tab-assess');
  for (const stands of counts) {
    const input = path.join(scratch, 'porasty.csv');
    await run(makeInventory, [String(stands), input]);
    await inventory(stands, input);
    fs.rmSync(input, { force: true });
  }
  if (bigMiB > 0) {
    // An inventory of about bigMiB MiB: stands by the generator's bytes per stand.
    const sample = path.join(scratch, 'vzorka.csv');
    await run(makeInventory, ['10000', sample]);
    const stands = Math.round(((bigMiB * 2 ** 20) / fs.statSync(sample).size) * 10000);
    fs.rmSync(sample);
    const input = path.join(scratch, 'porasty.csv');
    await run(makeInventory, [String(stands), input]);
    await inventory(stands, input);
    fs.rmSync(input, { force: true });
  }

  // The site as sent: plain, and with each text file's precompressed form.
  const sizes = siteSizes(site);
  console.log(
    `site: ${kib(sizes.plain)} plain, ${kib(sizes.br)} brotli, ${kib(sizes.gz)} gzip (${sizes.names.join(', ')}); opened from disk also core-wasm.js ${kib(sizes.diskOnly)}`,
  );
} finally {
  if (browser) await browser.close();
  if (user) await user.close();
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
