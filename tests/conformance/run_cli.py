"""The conformance cases through the command line: each value as its option, the figures read
from --format json, a refusal from the message after the option's name."""

import json
import os
import subprocess
import sys

from conformance import refusal_problem, run_all, series_figures, stand_figures, same_figures

CLI = os.environ.get("VOVAZED_CLI") or sys.argv[1]

SERIES_OPTIONS = {"species": "--species", "site_index": "--site-index", "level": "--level",
                  "stocking_level": "--stocking-level", "start_age": "--start-age",
                  "periods": "--periods"}
STAND_OPTIONS = {"species": "--species", "age": "--age", "mean_height": "--mean-height",
                 "top_height": "--top-height", "basal_area": "--basal-area", "level": "--level",
                 "stocking": "--stocking", "share": "--share", "area": "--area",
                 "table": "--table"}


def run(case, language):
    kind = case["kind"]
    options = SERIES_OPTIONS if kind == "series" else STAND_OPTIONS
    args = [CLI] + ([] if kind == "series" else ["assess"])
    for key, value in case["values"].items():
        args += [options[key], value]
    args += ["--format", "json", "--language", language]
    # The locale must not decide: --language does.
    env = dict(os.environ, LC_ALL="C", LANG="C")
    return subprocess.run(args, capture_output=True, text=True, encoding="utf-8", env=env), \
        options


def check(case, language):
    done, options = run(case, language)
    if "refused" in case:
        want = case["refused"]
        if done.returncode == 0:
            return f"accepted, expected {want[language]!r}"
        prefix = ("vovazed-ider-cli" + ("" if case["kind"] == "series" else " assess") + ": " +
                  options[want["key"]] + ": ")
        return refusal_problem(case, language, done.stderr.rstrip("\n"), prefix)
    if done.returncode != 0:
        return f"refused: {done.stderr.strip()}"
    out = json.loads(done.stdout)
    figures = series_figures(out) if case["kind"] == "series" else stand_figures(out)
    return same_figures(case["figures"], figures)


if __name__ == "__main__":
    sys.exit(run_all(check))
