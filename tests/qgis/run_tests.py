"""Runs the QGIS plugin's tests headless (ctest: qgis_tests): QGIS and Processing started once
in this process (conftest.py) with a scratch profile, then pytest on this folder; the process
ends with pytest's status without QGIS's teardown."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "qgis"))
import headless  # noqa: E402

scratch = headless.scratch_home("vovazed-qgis-")
sys.path.insert(0, HERE)
import stands  # noqa: E402

stands.install_own_table()
import pytest  # noqa: E402

status = pytest.main(["-q", "-p", "no:cacheprovider", "--basetemp",
                      os.path.join(scratch, "pytest"), HERE, *sys.argv[1:]])
headless.end(int(status))
