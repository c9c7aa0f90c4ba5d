// Assembles the site folder: index.html, the page's script and styles (bundled by esbuild
// into single files, which a page opened from disk can load where it could not load modules)
// and the core, the WebAssembly build of the C++ library: its glue (core.js), its WebAssembly
// (core.wasm, streamed where the page is served) and the same as text (core-wasm.js, for a
// page opened from disk, which may load scripts but not fetch files).
//
//   node build.mjs --core <emscripten core.js, core.wasm beside it> --out <site folder>
import * as esbuild from 'esbuild';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { iconPng } from './icons.mjs';
import { kDiskOnly, kib, siteSizes } from './site-size.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function argument(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(
      `build.mjs: ${name} missing; usage: node build.mjs --core CORE_JS --out SITE_DIR`,
    );
    process.exit(2);
  }
  return path.resolve(process.argv[i + 1]);
}

const corePath = argument('--core');
const out = argument('--out');
const target = ['es2020', 'chrome87', 'firefox78', 'safari15', 'edge88'];

// A script of the site from src/: one minified file (no modules, which a page opened from disk
// cannot load).
function script(entry, options) {
  return esbuild.build({
    entryPoints: [path.join(here, 'src', entry)],
    bundle: true,
    format: 'iife',
    minify: true,
    target,
    legalComments: 'none',
    logLevel: 'warning',
    ...options,
  });
}

// The Web Worker's script, kept as text in the page's bundle: a worker is started from a
// blob with the core's source in front (a page opened from disk may not load scripts into
// workers from files).
const worker = await script('batch-worker.js', { write: false });

// The page's fixed texts from the core: each "{{key}}" of index.html becomes the word of that
// key (pageWords: the page's own and the catalogue's), so that the page shows them before its
// script runs and opened from disk. A key the core does not know stops the build.
async function withWords(html, coreFile) {
  const core = await createRequire(import.meta.url)(coreFile)();
  const words = core.pageWords();
  const escaped = (text) =>
    text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  return html.replace(/\{\{(\w+)\}\}/g, (_, key) => {
    if (typeof words[key] !== 'string') throw new Error(`build.mjs: index.html: no word ${key}`);
    return escaped(words[key]);
  });
}

const staging = fs.mkdtempSync(path.join(path.dirname(out), '.site-'));
try {
  // app.js and app.css (the styles main.js imports), the worker's text inside.
  await script('main.js', {
    entryPoints: { app: path.join(here, 'src', 'main.js') },
    sourcemap: false,
    outdir: staging,
    define: { WORKER_SOURCE: JSON.stringify(worker.outputFiles[0].text) },
    legalComments: 'eof',
  });
  await script('boot.js', { outfile: path.join(staging, 'boot.js') });

  // The core's factory inside a function whose text the page hands to its worker.
  const wasm = fs.readFileSync(corePath.replace(/\.js$/, '.wasm'));
  fs.writeFileSync(path.join(staging, 'core.wasm'), wasm);
  fs.writeFileSync(
    path.join(staging, kDiskOnly),
    // Neither kept by the service worker nor compressed: a served page never reads it.
    `// Vovazed ider core: core.wasm as text (GPL-3.0-or-later).\nvar vovazedCoreWasm = '${wasm.toString('base64')}';\n`,
  );
  const core = fs.readFileSync(corePath, 'utf8');
  fs.writeFileSync(
    path.join(staging, 'core.js'),
    '// Vovazed ider core: the C++ library as WebAssembly (GPL-3.0-or-later).\n' +
      'function vovazedCoreSource() {\n' +
      core +
      '\nreturn VovazedCore;\n}\n' +
      // In node the WebAssembly is read from beside this file (the toolchain's loader would
      // fetch it, and node's fetch takes no file names).
      "if (typeof module === 'object' && module.exports) {\n" +
      '  const factory = vovazedCoreSource();\n' +
      '  module.exports = (options = {}) =>\n' +
      '    factory({\n' +
      '      instantiateWasm(imports, done) {\n' +
      "        const wasm = require('fs').readFileSync(require('path').join(__dirname, 'core.wasm'));\n" +
      '        WebAssembly.instantiate(wasm, imports).then((r) => done(r.instance, r.module));\n' +
      '        return {};\n' +
      '      },\n' +
      '      ...options,\n' +
      '    });\n' +
      '}\n',
  );
  const index = await withWords(
    fs.readFileSync(path.join(here, 'src', 'index.html'), 'utf8'),
    path.join(staging, 'core.js'),
  );
  fs.writeFileSync(path.join(staging, 'index.html'), index);

  // Installable: the manifest names the page as its title does, in the page's colour.
  const title = /<title>([^<]*)<\/title>/.exec(index)[1];
  const theme = /<meta name="theme-color" content="([^"]*)"\s*\/?>/.exec(index)[1];
  const icons = [192, 512].map((size) => {
    const name = `icon-${size}.png`;
    fs.writeFileSync(path.join(staging, name), iconPng(size));
    return { src: name, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' };
  });
  const manifest = {
    name: title,
    short_name: title.split(' – ')[0],
    lang: 'sk',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: '#ffffff',
    theme_color: theme,
    icons,
  };
  fs.writeFileSync(
    path.join(staging, 'manifest.webmanifest'),
    JSON.stringify(manifest, null, 2) + '\n',
  );

  // The service worker keeps exactly these files, in a cache named by their content: a site
  // published with any change is a new cache, and the old one goes.
  const files = fs
    .readdirSync(staging)
    .filter((name) => name !== kDiskOnly)
    .sort();
  const hash = crypto.createHash('sha256');
  for (const name of files)
    hash.update(name + '\0').update(fs.readFileSync(path.join(staging, name)));
  await script('sw.js', {
    outfile: path.join(staging, 'sw.js'),
    define: {
      SITE_VERSION: JSON.stringify(hash.digest('hex').slice(0, 16)),
      SITE_FILES: JSON.stringify(['./', ...files]),
    },
  });

  // Beside each text file its compressed forms, for a server that sends them as they are
  // (gzip_static, brotli_static, MultiViews); the service worker keeps only the originals.
  for (const name of fs.readdirSync(staging)) {
    if (!/\.(html|js|css|webmanifest|wasm)$/.test(name) || name === kDiskOnly) continue;
    const bytes = fs.readFileSync(path.join(staging, name));
    fs.writeFileSync(path.join(staging, name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
    fs.writeFileSync(
      path.join(staging, name + '.br'),
      zlib.brotliCompressSync(bytes, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      }),
    );
  }

  fs.chmodSync(staging, 0o755);
  fs.rmSync(out, { recursive: true, force: true });
  fs.renameSync(staging, out);
} catch (error) {
  fs.rmSync(staging, { recursive: true, force: true });
  throw error;
}

// The site's size as sent.
const sizes = siteSizes(out);
console.log(
  `site: ${out} (${sizes.names.join(', ')}; ${kib(sizes.plain)}, ` +
    `brotli ${kib(sizes.br)}, gzip ${kib(sizes.gz)}; from disk also ${kDiskOnly} ${kib(sizes.diskOnly)})`,
);
