"""QGIS started once for the plugin's tests (see run_tests.py), the plugin's provider
registered, and the command line the results are compared with."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "qgis"), HERE]
import headless  # noqa: E402

APP, PROVIDER = headless.start()  # kept: a provider Python collects leaves the registry
CLI = os.environ.get("VOVAZED_CLI", "")


@pytest.fixture(scope="session")
def provider():
    return PROVIDER


@pytest.fixture(scope="session")
def cli():
    if not CLI:
        pytest.skip("VOVAZED_CLI does not name the command line")
    return CLI
