#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; only missing ones.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    clang-format  # the C++ layout the tests check (.clang-format)
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    libqt6opengl6-dev  # CMake config of Qt6::OpenGL, which Qt6::Charts needs but does not pull in
    fonts-liberation
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-dbfread poppler-utils locales
    python3-dev pybind11-dev python3-numpy python3-pandas python3-pytest  # the Python module
    python3-qgis qgis-providers  # the QGIS plugin's headless tests (QGIS 3.22 and Processing)
    xvfb xauth imagemagick
    clang libclang-rt-14-dev  # the fuzz harnesses: libFuzzer and the sanitizers' runtimes
    emscripten node-acorn chromium  # the web page: its core as WebAssembly, its browser tests
)
# node and npm: Debian's, unless another build of node (which brings its own npm) is installed.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# A locale whose decimal separator is a comma: the table file tests write under it.
if ! locale -a 2>/dev/null | grep -qix 'sk_SK\.utf-\?8'; then
    echo "Generating the locale sk_SK.UTF-8"
    $sudo localedef -i sk_SK -f UTF-8 sk_SK.UTF-8
fi
# The web page's npm packages, pinned by web/package-lock.json.
"$(dirname "$0")/install-npm-packages.sh"
