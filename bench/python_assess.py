#!/usr/bin/python3
"""Times vovazed_ider.assess() on many stands held in NumPy arrays against the command
line's batch on the same stands written as a CSV file.

    PYTHONPATH=build/python bench/python_assess.py build/cli/vovazed-ider-cli \\
        tests/data/test_blocks.csv [stands]

The coefficient file makes every species computable (the synthetic test blocks give made-up
figures; only the time matters here). Prints wall and CPU times."""

import csv
import os
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np

import vovazed_ider as vi


def stands(count, seed=1):
    rng = np.random.default_rng(seed)
    catalogue = vi.species()
    pick = rng.integers(len(catalogue), size=count)
    names = np.array([s["name"] for s in catalogue], dtype=object)[pick]
    lo = np.array([s["site_index_min"] for s in catalogue])[pick]
    hi = np.array([s["site_index_max"] for s in catalogue])[pick]
    age = rng.integers(10, 176, size=count)
    site_index = lo + rng.random(count) * (hi - lo)
    height = np.empty(count)
    for code in range(len(catalogue)):
        rows = pick == code
        height[rows] = vi.height(catalogue[code]["code"], site_index[rows], age[rows])
    height *= rng.uniform(0.97, 1.03, size=count)  # some fall outside the table
    basal = rng.uniform(10, 50, size=count)
    return names, age, height, basal


def main():
    cli, blocks = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    vi.load_coefficients(blocks)
    names, age, height, basal = stands(count)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "stands.csv")
        with open(source, "w", newline="", encoding="utf-8") as f:
            out = csv.writer(f)
            out.writerow(["species", "age", "mean_height", "basal_area"])
            out.writerows(zip(names, age, map(repr, height), map(repr, basal)))

        # Every grid is computed on first use in both; measure the first call, as the
        # command line always pays for it (installing the file again empties the grids
        # that stands() computed).
        vi.load_coefficients(blocks)
        cpu = time.process_time()
        wall = time.perf_counter()
        result = vi.assess(names, age, mean_height=height, basal_area=basal)
        wall = time.perf_counter() - wall
        cpu = time.process_time() - cpu
        errors = int(np.count_nonzero(result["error"] != ""))
        print(f"assess() on {count} stands in NumPy arrays: {wall:.2f} s wall, "
              f"{cpu:.2f} s CPU ({errors} with errors)")
        again = time.perf_counter()
        vi.assess(names, age, mean_height=height, basal_area=basal)
        print(f"  again, grids computed: {time.perf_counter() - again:.2f} s wall")
        print(f"  peak memory of the Python process: "
              f"{resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.0f} MB")

        target = os.path.join(work, "assessed.csv")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        wall = time.perf_counter()
        subprocess.run([cli, "assess", "--input", source, "--output", target,
                        "--coefficients", blocks], check=False, capture_output=True)
        wall = time.perf_counter() - wall
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        print(f"command-line batch on the same stands (CSV file to CSV file): {wall:.2f} s "
              f"wall, {cpu:.2f} s CPU")


if __name__ == "__main__":
    main()
