"""The conformance cases through the Python module: each value as its keyword, the figures read
from the result, a refusal from the ValueError's message after the keyword's name.

A stand's keywords take numbers (arrays of them): a case whose text is not a number as Python
writes one is a series keyword's text or is left to the front ends that read text."""

import math
import sys

import vovazed_ider as v

from conformance import CASES, LANGUAGES, series_figures, stand_figures, same_figures


def python_number(text):
    """The number a Python caller would pass for this text, or None where it would pass none."""
    try:
        return float(text)
    except ValueError:
        return None


def python_integer(text):
    """The int a Python caller would pass for this text, or None where it would pass none."""
    try:
        return int(text)
    except ValueError:
        return None


def call(case):
    values = case["values"]
    if case["kind"] == "series":
        # The series keywords take ints (a species also as its name).
        keywords = {}
        for key, text in values.items():
            keywords[key] = text if key == "species" else python_integer(text)
            if keywords[key] is None:
                return None
        frame = v.series(keywords.pop("species"), keywords.pop("site_index"), **keywords)
        names = list(frame.keys())
        count = len(frame["VEK"])
        # The module writes NaN where the command line prints 0: the model gives no value.
        rows = [{name: 0.0 if math.isnan(float(frame[name][i])) else float(frame[name][i])
                 for name in names} for i in range(count)]
        return series_figures(rows)
    keywords = {}
    for key, text in values.items():
        if key in ("species", "table"):
            keywords[key] = text
            continue
        number = python_number(text)
        if number is None:
            return None  # not a form the module's keywords take
        keywords[key] = number
    result = v.assess(**keywords)
    # A stand the module cannot assess has its message in the error column, not an exception.
    error = result["error"]
    error = error if isinstance(error, str) else str(error[0])
    if error:
        raise ValueError(case.get("refused", {}).get("key", "") + ": " + error)
    return stand_figures({key: float(result[key]) for key in
                          ("site_index", "site_index_class", "stocking")})


def check(case, language):
    v.set_language(language)
    try:
        figures = call(case)
    except ValueError as e:
        if "refused" not in case:
            return f"refused: {e}"
        want = case["refused"]
        prefix = want["key"] + ": "
        text = str(e)
        if not text.startswith(prefix):
            return f"message {text!r} does not start with {prefix!r}"
        got = text[len(prefix):]
        return None if got == want[language] else f"{got!r} != {want[language]!r}"
    if figures is None:
        return "skipped"
    if "refused" in case:
        return f"accepted, expected {case['refused'][language]!r}"
    for key, value in figures.items():
        if isinstance(value, float) and math.isnan(value):
            figures[key] = None
    return same_figures(case["figures"], figures)


def main():
    failures = skipped = 0
    for case in CASES:
        for language in LANGUAGES:
            problem = check(case, language)
            if problem == "skipped":
                skipped += 1
            elif problem:
                failures += 1
                print(f"FAIL [{language}] {case['name']}: {problem}")
    v.set_language("en")
    print(f"{len(CASES)} cases, {failures} failures, {skipped} not in the module's form")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
