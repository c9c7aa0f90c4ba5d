#!/usr/bin/env bash
# Builds the web page into build-web/site/ (index.html at its top): the core library as
# WebAssembly with Debian's emscripten, then the page's sources bundled with esbuild. The
# folder works opened from disk and from any static web server.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

# emscripten's optimiser runs under node and needs Debian's node-acorn, which Debian installs
# under /usr/share/nodejs. Debian's own node looks there; another node on PATH (e.g. a
# nodesource build) does not, so the folder is always added.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

scripts/install-npm-packages.sh

mkdir -p build-web
emcmake cmake -S . -B build-web/core -G Ninja -DCMAKE_BUILD_TYPE=Release >build-web/configure.log 2>&1 ||
    { cat build-web/configure.log; exit 1; }
cmake --build build-web/core --parallel "$jobs"
node web/build.mjs --core build-web/core/web/core.js --out build-web/site
