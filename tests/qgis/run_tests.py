"""Runs the QGIS plugin's tests headless (ctest: qgis_tests): QGIS and Processing started once
in this process with a scratch profile, then pytest on this folder. QGIS's own teardown at
interpreter exit can crash, so the run ends with os._exit and pytest's status."""

import os
import sys
import tempfile

scratch = tempfile.mkdtemp(prefix="vovazed-qgis-")
# QGIS writes a profile, caches and settings: never into the user's folders.
os.environ.update(HOME=scratch, XDG_DATA_HOME=os.path.join(scratch, "data"),
                  XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                  XDG_CACHE_HOME=os.path.join(scratch, "cache"),
                  XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"),
                  XDG_DATA_DIRS=os.path.join(scratch, "none"))
os.makedirs(os.environ["XDG_RUNTIME_DIR"], mode=0o700)
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

import pytest  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
status = pytest.main(["-q", "-p", "no:cacheprovider", "--basetemp",
                      os.path.join(scratch, "pytest"), here, *sys.argv[1:]])
sys.stdout.flush()
sys.stderr.flush()
os._exit(int(status))
