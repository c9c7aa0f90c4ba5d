"""Shared helpers of the Python module's tests: the command line to compare with, the
synthetic test blocks, and a fresh interpreter for checks of the process-wide state."""

import json
import os
import subprocess
import sys
import threading
import time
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


def other_thread_runs_during(call, patience=30.0):
    """Whether another Python thread gets to run while call() runs.

    The switch interval is set far longer than the test, so the interpreter never takes the
    lock from the calling thread: the counting thread can run only when call() gives the
    lock up. call() is repeated until the counter moves (a loaded machine may not schedule
    the counter during one short call) or patience seconds have passed."""
    ticks = 0
    stop = False

    def count():
        nonlocal ticks
        while not stop:
            ticks += 1
            time.sleep(0)  # gives the lock back at once; takes it only when it is free

    old = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    worker = threading.Thread(target=count)
    try:
        worker.start()
        while ticks == 0:
            time.sleep(0.001)
        before = ticks
        deadline = time.monotonic() + patience
        while ticks == before and time.monotonic() < deadline:
            call()
        return ticks > before
    finally:
        stop = True
        worker.join()
        sys.setswitchinterval(old)
