#!/usr/bin/env bash
# Writes the QGIS plugin as the zip that QGIS's "Install from ZIP" takes:
#   scripts/package-qgis-plugin.sh [ZIP]    (default: build/vovazed_ider_qgis-VERSION.zip)
# The plugin needs the Python module vovazed_ider installed beside QGIS's python3 (cmake --install).
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^version=//p' qgis/vovazed_ider_qgis/metadata.txt)
target=${1:-build/vovazed_ider_qgis-$version.zip}
mkdir -p "$(dirname "$target")"
/usr/bin/python3 - "$target" <<'PY'
import os
import sys
import tempfile
import zipfile

target = sys.argv[1]
folder = "qgis/vovazed_ider_qgis"
# Written beside the target and renamed into place, so that a failed run leaves no zip.
fd, scratch = tempfile.mkstemp(prefix=".vovazed-ider-plugin-", suffix=".zip",
                               dir=os.path.dirname(os.path.abspath(target)))
os.close(fd)
try:
    with zipfile.ZipFile(scratch, "w", zipfile.ZIP_DEFLATED) as z:
        for root, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d != "__pycache__")
            for name in sorted(files):
                if name.endswith((".pyc", ".pyo")):
                    continue
                path = os.path.join(root, name)
                z.write(path, os.path.join("vovazed_ider_qgis", os.path.relpath(path, folder)))
        z.write("app/icons/vovazed-ider.svg", "vovazed_ider_qgis/icon.svg")
    os.replace(scratch, target)
except BaseException:
    os.remove(scratch)
    raise
print(target)
PY
