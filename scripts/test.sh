#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer; runs each fuzz harness briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

# The layout of the C++ and of the web page's JavaScript first: a quick failure, naming files.
scripts/check-format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

# The web page: its core as WebAssembly, then its tests in node and in Debian's chromium,
# against the command line and the inventory generator just built.
JOBS=$jobs scripts/build-web.sh
(cd web && VOVAZED_CLI=../build/cli/vovazed-ider-cli \
    VOVAZED_MAKE_INVENTORY=../build/bench/make_inventory npm test)

# The fuzz harnesses (clang, libFuzzer, ASan, UBSan), each run a few seconds on its seed corpus;
# what they find new goes to a scratch folder, never into the committed corpus.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOVAZED_FUZZ=ON -DVOVAZED_BUILD_GUI=OFF -DVOVAZED_BUILD_BENCH=OFF -DVOVAZED_PYTHON=OFF
cmake --build build-fuzz --parallel "$jobs" --target fuzz
for harness in coefficient_parser model table yield_table batch collection_import; do
    scratch=$(mktemp -d)
    if ! build-fuzz/fuzz/${harness}_fuzz "$scratch" "fuzz/corpus/$harness" -max_total_time=5 \
        -timeout=60 -rss_limit_mb=4096 >"$scratch.log" 2>&1; then
        cat "$scratch.log"
        echo "fuzz harness $harness found a fault"
        exit 1
    fi
    echo "$harness: $(grep '^Done' "$scratch.log")"
    rm -rf "$scratch" "$scratch.log"
done

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOVAZED_SANITIZE=ON
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
