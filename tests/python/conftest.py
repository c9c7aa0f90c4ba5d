"""Shared helpers of the Python module's tests: the command line to compare with, the
synthetic test blocks, and a fresh interpreter for checks of the process-wide state."""

import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

CLI = os.environ.get("VOVAZED_CLI", "")
DATA = Path(os.environ.get("VOVAZED_TEST_DATA", Path(__file__).parents[1] / "data"))
TEST_BLOCKS = DATA / "test_blocks.csv"


def run_cli(*args, check=True):
    """Runs the command line; returns the finished process (text output)."""
    if not CLI:
        pytest.skip("VOVAZED_CLI does not name the command line")
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True,
                          encoding="utf-8")
    if check and done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr}")
    return done


def cli_series_json(species, site_index, *extra):
    """The command line's series rows (field name to value) for the test blocks."""
    out = run_cli("--species", species, "--site-index", site_index, "--format", "json",
                  "--coefficients", TEST_BLOCKS, *extra).stdout
    return json.loads(out)


def run_python(code):
    """Runs code in a fresh interpreter with the module of this build; returns its stdout."""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          encoding="utf-8", env=os.environ.copy())
    if done.returncode != 0:
        raise AssertionError(f"fresh interpreter failed:\n{done.stderr}")
    return done.stdout


@pytest.fixture(scope="session")
def vi():
    """The module with the synthetic test blocks installed, so that every species computes."""
    import vovazed_ider

    vovazed_ider.load_coefficients(TEST_BLOCKS)
    return vovazed_ider
