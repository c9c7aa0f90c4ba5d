"""Text arrays without fixed-width copies, and a clear word when NumPy is missing."""

import os
import subprocess
import sys

import pytest

from conftest import TEST_BLOCKS


def run_child(code, **env):
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          encoding="utf-8", env={**os.environ, **env}, timeout=300)
    return done


@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the sanitizer's runtime reserves more address space than the limit")
def test_one_long_name_among_many_stands_takes_no_fixed_width_copy():
    # As a fixed-width array the 1,000 names would take 1,000 times the longest one, 4 GB;
    # the address space is limited to 1 GiB, so such a copy fails at once.
    code = f"""
import resource
import vovazed_ider as vi
vi.load_coefficients({str(TEST_BLOCKS)!r})
resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
r = vi.assess(["Smrek"] * 999 + ["X" * 2**20], 60, mean_height=22.0)
assert len(r["site_index"]) == 1000
assert 0 < len(r["error"][-1]) < 1000, len(r["error"][-1])
assert r["error"][0] == ""
# The peak of this program's own memory (ru_maxrss would count the parent's at the fork).
print(next(int(line.split()[1]) for line in open("/proc/self/status")
           if line.startswith("VmHWM:")))
"""
    done = run_child(code, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    assert done.returncode == 0, done.stderr[-2000:]
    assert int(done.stdout) < 100 * 1024, f"peak {done.stdout.strip()} kB"


@pytest.mark.parametrize("call", [
    'vi.assess(["Smrek", "Buk"], 60, mean_height=22.0)',
    'vi.assess("Smrek", [60, 70], mean_height=22.0)',
])
def test_without_numpy_the_error_says_numpy_is_missing(call):
    code = f"""
import sys
sys.modules["numpy"] = None  # as if it were not installed
import vovazed_ider as vi
try:
    {call}
except ImportError as e:
    print(e)
"""
    done = run_child(code)
    assert done.returncode == 0, done.stderr[-2000:]
    assert "needs NumPy" in done.stdout, done.stdout
    assert "python3-numpy" in done.stdout
    assert not done.stdout.startswith("species:"), done.stdout
