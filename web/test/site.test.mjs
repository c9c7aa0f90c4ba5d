// The site as a forester keeps it: served once, then used without a network (the service
// worker), replaced whole when a new site is published, installable (the manifest and its
// icons), and left as it is when opened from disk.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, afterEach, before, describe, test } from 'node:test';
import { fileUrl, launch, open, startServer } from './browser.mjs';
import { loadCore, site } from './support.mjs';
import { kDiskOnly } from '../site-size.mjs';

const kTableLink = '#species=Smrek&site_index=30&level=2&start_age=5&periods=35';

let browser, scratch;
const contexts = [];
const servers = [];

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-site-test-'));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

afterEach(async () => {
  for (const context of contexts.splice(0)) await context.close();
  for (const server of servers.splice(0)) await server.close();
});

async function fresh() {
  const context = await browser.newContext();
  contexts.push(context);
  return context;
}

async function serve(folder) {
  const server = await startServer(folder);
  servers.push(server);
  return server;
}

// Polls the page until the (possibly async) function returns true.
async function until(page, fn, arg) {
  const deadline = Date.now() + 60000;
  while (!(await page.evaluate(fn, arg))) {
    if (Date.now() > deadline) throw new Error('waited in vain for ' + fn.toString());
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

// The page once the service worker controls it (its first visit installs it).
async function kept(page) {
  await until(page, async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  });
}

function shownHeading(page) {
  return page.textContent('#t-heading');
}

describe('offline', () => {
  test('served once, the page reloads and computes after the server has stopped, the inputs kept', async () => {
    const server = await serve(site);
    const context = await fresh();
    const page = await open(context, server.url, kTableLink);
    await kept(page);
    assert.ok(await page.isVisible('#offline-note'), 'the footer says it works offline');
    await page.selectOption('#t-site-index', '24');
    await page.waitForFunction(() => /24/.test(location.hash));
    const online = await shownHeading(page);
    assert.match(online, /Bonita: 24/);
    await server.close();
    servers.splice(servers.indexOf(server), 1);

    await page.reload();
    await page.waitForSelector('html[data-ready]', { timeout: 30000 });
    assert.equal(await shownHeading(page), online);
    assert.equal(await page.locator('#t-table tbody tr').count(), 35);

    // A new tab at the bare address: the remembered inputs, and a stand assessed.
    const other = await context.newPage();
    await other.goto(server.url);
    await other.waitForSelector('html[data-ready]', { timeout: 30000 });
    assert.equal(await shownHeading(other), online);
    await other.click('#tab-assess');
    await other.fill('#a-age', '70');
    await other.fill('#a-height', '25');
    await other.waitForFunction(() => document.querySelector('#a-site-index').textContent !== '');
    assert.deepEqual(page.problems, []);
  });

  test('a newly published site replaces the kept one whole, and the old cache goes', async () => {
    const folder = path.join(scratch, 'published');
    // The originals only: the files changed below would otherwise be sent in their older,
    // compressed form.
    fs.cpSync(site, folder, { recursive: true, filter: (name) => !/\.(br|gz)$/.test(name) });
    const server = await serve(folder);
    const page = await open(await fresh(), server.url, kTableLink);
    await kept(page);
    const first = await page.evaluate(() => caches.keys());
    assert.equal(first.length, 1);
    assert.match(first[0], /^vovazed-ider-[0-9a-f]{16}$/);

    // The next site: a changed page and the service worker naming its new files' hash.
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    const version = first[0].slice('vovazed-ider-'.length);
    assert.ok(worker.includes(version), 'the worker names its cache by the hash');
    fs.writeFileSync(path.join(folder, 'sw.js'), worker.replace(version, 'f'.repeat(16)));
    const index = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
    fs.writeFileSync(
      path.join(folder, 'index.html'),
      index.replace('</body>', '<p id="next-site">ďalšie vydanie</p>\n</body>'),
    );

    // Still the kept site on this load; the new one is installed meanwhile and is what the
    // next load shows.
    await page.reload();
    await page.waitForSelector('html[data-ready]', { timeout: 30000 });
    await until(
      page,
      async (name) => (await caches.keys()).join() === name,
      'vovazed-ider-' + 'f'.repeat(16),
    );
    await page.reload();
    await page.waitForSelector('html[data-ready]', { timeout: 30000 });
    assert.ok(await page.isVisible('#next-site'));
    assert.deepEqual(page.problems, []);
  });

  test('opened from disk: no service worker, no manifest, and the footer says it works offline', async () => {
    const page = await open(await fresh(), fileUrl, kTableLink);
    assert.deepEqual(
      await page.evaluate(() => ({
        manifest: document.querySelector('link[rel=manifest]') !== null,
        note: !document.querySelector('#offline-note').hidden,
      })),
      { manifest: false, note: true },
    );
    assert.equal(await page.locator('#t-table tbody tr').count(), 35);
    assert.deepEqual(page.problems, []);
  });
});

describe('words', () => {
  test('the page shows its words before its script runs, as the core words them', async () => {
    const words = (await loadCore()).pageWords();
    const context = await browser.newContext({ javaScriptEnabled: false });
    contexts.push(context);
    const page = await context.newPage();
    await page.goto(fileUrl);
    assert.equal(await page.title(), 'Vovazed ider – ' + words.subtitle);
    assert.equal((await page.textContent('#tab-assess')).trim(), words.assessment);
    assert.equal(await page.textContent('label[for=t-species]'), words.species + ':');
    assert.equal(
      await page.textContent('label[for=a-age]'),
      `${words.age} [${words.unitYearsShort}]:`,
    );
    assert.equal(await page.getAttribute('#loading', 'data-failed'), words.startFailed);
    assert.ok(!(await page.content()).includes('{{'));
  });
});

// The width and height a PNG's header gives.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

describe('installable', () => {
  test('the manifest names the page, its start, display and colour, and its icons are there', async () => {
    const server = await serve(site);
    const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.name, 'Vovazed ider – rastové tabuľky');
    assert.equal(manifest.short_name, 'Vovazed ider');
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.display, 'standalone');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.deepEqual(
      manifest.icons.map((i) => i.sizes),
      ['192x192', '512x512'],
    );
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, server.url));
      assert.equal(response.status, 200, icon.src);
      assert.equal(pngSize(Buffer.from(await response.arrayBuffer())), icon.sizes);
    }

    // The browser's own verdict: the manifest read without error, the page installable.
    const page = await open(await fresh(), server.url, kTableLink);
    await kept(page);
    const cdp = await page.context().newCDPSession(page);
    const { errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.equal(JSON.parse(data).name, manifest.name);
    // The test's browser windows are private ones, where no browser installs a site; that is
    // the one reason allowed.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(
      installabilityErrors.filter((e) => e.errorId !== 'in-incognito'),
      [],
    );
    assert.deepEqual(page.problems, []);
  });
});

describe('compressed', () => {
  test('each file a served page reads has brotli and gzip forms beside it that unpack to its bytes', () => {
    const texts = fs
      .readdirSync(site)
      .filter((name) => /\.(html|js|css|webmanifest|wasm)$/.test(name) && name !== kDiskOnly);
    assert.ok(texts.includes('core.wasm') && texts.includes('index.html'), texts.join(' '));
    for (const name of texts) {
      const plain = fs.readFileSync(path.join(site, name));
      const br = fs.readFileSync(path.join(site, name + '.br'));
      const gz = fs.readFileSync(path.join(site, name + '.gz'));
      assert.deepEqual(zlib.brotliDecompressSync(br), plain, name + '.br');
      assert.deepEqual(zlib.gunzipSync(gz), plain, name + '.gz');
      if (plain.length > 10000) assert.ok(br.length < plain.length / 2, name);
    }
  });

  test('served compressed, the page works as served plain', async () => {
    const server = await serve(site);
    for (const encoding of ['br', 'gzip']) {
      const response = await fetch(server.url + 'core.wasm', {
        headers: { 'Accept-Encoding': encoding },
      });
      assert.equal(response.headers.get('content-encoding'), encoding);
      assert.deepEqual(
        Buffer.from(await response.arrayBuffer()),
        fs.readFileSync(path.join(site, 'core.wasm')),
      );
    }
    const context = await fresh();
    const page = await context.newPage();
    const core = page.waitForResponse((r) => r.url().endsWith('/core.wasm'));
    const asked = [];
    page.on('request', (r) => asked.push(r.url()));
    await page.goto(server.url + kTableLink);
    assert.match(String((await (await core).allHeaders())['content-encoding']), /^(br|gzip)$/);
    await page.waitForSelector('html[data-ready]', { timeout: 30000 });
    assert.equal(await page.locator('#t-table tbody tr').count(), 35);
    // The WebAssembly as text is for a page opened from disk only.
    assert.deepEqual(
      asked.filter((url) => url.endsWith(kDiskOnly)),
      [],
    );
  });
});
