// Debian's chromium, headless, driven by playwright-core, and a static server over the site
// folder; each page records its console errors and every request that leaves its folder.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { site } from './support.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};

// Serves the site folder on a free port of 127.0.0.1.
export async function startServer() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
    });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => server.close(r)),
  };
}

export const fileUrl = 'file://' + path.join(site, 'index.html');

// One browser for the tests; each test takes a context of its own (its own storage).
export async function launch() {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'vovazed-downloads-'));
  const browser = await chromium.launch({
    executablePath: process.env.VOVAZED_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    downloadsPath: downloads,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    newContext: () =>
      browser.newContext({
        acceptDownloads: true,
        viewport: { width: 1280, height: 900 },
        locale: 'en-US',
      }),
    async close() {
      await browser.close();
      fs.rmSync(downloads, { recursive: true, force: true });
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
