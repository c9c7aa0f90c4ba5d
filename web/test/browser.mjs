// Debian's chromium, headless, driven by playwright-core, and a static server over the site
// folder; each page records its console errors and every request that leaves its folder.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before } from 'node:test';
import { chromium } from 'playwright-core';
import { site } from './support.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
};

// Serves the site folder (or another) on a free port of 127.0.0.1.
export async function startServer(folder = site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (
      !file.startsWith(folder + path.sep) ||
      !fs.existsSync(file) ||
      !fs.statSync(file).isFile()
    ) {
      response.writeHead(404).end();
      return;
    }
    // A precompressed form beside the file, where the browser takes it (as gzip_static does).
    const accepted = String(request.headers['accept-encoding'] || '');
    const encoding = ['br', 'gzip'].find(
      (e) => accepted.includes(e) && fs.existsSync(file + (e === 'br' ? '.br' : '.gz')),
    );
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      ...(encoding ? { 'Content-Encoding': encoding, Vary: 'Accept-Encoding' } : {}),
    });
    fs.createReadStream(encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file).pipe(
      response,
    );
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // Gone at once, kept-alive connections too (a browser must find no server after it).
    close: () =>
      new Promise((r) => {
        server.close(r);
        server.closeAllConnections();
      }),
  };
}

export const fileUrl = 'file://' + path.join(site, 'index.html');

const kLaunch = {
  executablePath: process.env.VOVAZED_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
};
const kContext = { acceptDownloads: true, viewport: { width: 1280, height: 900 }, locale: 'en-US' };

// One browser for the tests; each test takes a context of its own (its own storage).
export async function launch() {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-downloads-'));
  const browser = await chromium.launch({ ...kLaunch, downloadsPath: downloads });
  return {
    newContext: (options = {}) => browser.newContext({ ...kContext, ...options }),
    async close() {
      await browser.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// A browser with a profile on disk, as a user's is (a context of launch() keeps its storage,
// the origin's private file system too, in memory); gone with close().
export async function launchWithProfile() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...kLaunch, ...kContext });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A new page at the address, ready once the page says so; its console errors and the
// requests that left the site's folder (or server) are collected.
export async function open(context, base, hash = '') {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning')
      problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  const allowed = base.startsWith('file:')
    ? ['file://' + site + '/', 'data:', 'blob:']
    : [base, 'data:', 'blob:'];
  page.on('request', (r) => {
    if (!allowed.some((prefix) => r.url().startsWith(prefix)))
      problems.push(`request outside the folder: ${r.url()}`);
  });
  await page.goto(base.endsWith('/') ? base + hash : base + hash);
  await page.waitForSelector('html[data-ready]', { timeout: 30000 });
  page.problems = problems;
  return page;
}

// The bytes of the download the action starts.
export async function downloadOf(page, action) {
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: 120000 }),
    action(),
  ]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

// What a test file shares (each file runs in a process of its own): one browser, a server over
// the site, a scratch folder, removed after; fresh() gives each test a context (its own
// storage), closed after the test.
export let browser, server, scratch;
const contexts = [];

export function useBrowser(name, check = () => {}) {
  before(async () => {
    check();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), `vovazed-${name}-test-`));
    server = await startServer();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  });
  afterEach(async () => {
    for (const context of contexts.splice(0)) await context.close();
  });
}

export async function fresh(options) {
  const context = await browser.newContext(options);
  contexts.push(context);
  return context;
}
