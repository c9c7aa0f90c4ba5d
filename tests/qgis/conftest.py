"""QGIS started once for the plugin's tests (see run_tests.py), the plugin's provider
registered, and the command line the results are compared with."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "qgis"), HERE]

from qgis.core import QgsApplication  # noqa: E402

APP = QgsApplication([], False)
APP.initQgis()
# The Processing plugin QGIS ships, in its system plugins folder.
sys.path.append(os.path.join(QgsApplication.pkgDataPath(), "python", "plugins"))

from processing.core.Processing import Processing  # noqa: E402

Processing.initialize()

from vovazed_ider_qgis import provider as plugin_provider  # noqa: E402

PROVIDER = plugin_provider.register()  # kept: a provider Python collects leaves the registry
CLI = os.environ.get("VOVAZED_CLI", "")


@pytest.fixture(scope="session")
def provider():
    return PROVIDER


@pytest.fixture(scope="session")
def cli():
    if not CLI:
        pytest.skip("VOVAZED_CLI does not name the command line")
    return CLI
