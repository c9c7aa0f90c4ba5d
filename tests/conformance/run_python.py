"""The conformance cases through the Python module: each value as its keyword, the figures read
from the result, a refusal from the ValueError's message after the keyword's name.

A keyword takes a number as Python writes one, or else the text itself (as a column read from
a Slovak file gives it): the module reads it as every front end does. A stand the module cannot
assess has its message in the result's error column, which names no keyword."""

import math
import sys

import vovazed_ider as v

from conformance import refusal_problem, run_all, series_figures, stand_figures, same_figures


def python_number(text):
    """The number a Python caller would pass for this text, else the text."""
    try:
        return float(text)
    except ValueError:
        return text


def python_integer(text):
    """The int a Python caller would pass for this text, else the text."""
    try:
        return int(text)
    except ValueError:
        return text


class Refused(Exception):
    """A stand's message in the error column: no keyword before it."""


def call(case):
    values = case["values"]
    if case["kind"] == "series":
        # The series keywords take ints (a species also as its name).
        keywords = {key: text if key == "species" else python_integer(text)
                    for key, text in values.items()}
        frame = v.series(keywords.pop("species"), keywords.pop("site_index"), **keywords)
        names = list(frame.keys())
        count = len(frame["VEK"])
        # The module writes NaN where the command line prints 0: the model gives no value.
        rows = [{name: 0.0 if math.isnan(float(frame[name][i])) else float(frame[name][i])
                 for name in names} for i in range(count)]
        return series_figures(rows)
    keywords = {key: text if key in ("species", "table") else python_number(text)
                for key, text in values.items()}
    result = v.assess(**keywords)
    error = result["error"]
    error = error if isinstance(error, str) else str(error[0])
    if error:
        raise Refused(error)
    return stand_figures({key: float(result[key]) for key in
                          ("site_index", "site_index_class", "stocking")})


def check(case, language):
    v.set_language(language)
    try:
        figures = call(case)
    except (ValueError, Refused) as e:
        if "refused" not in case:
            return f"refused: {e}"
        # A ValueError names the keyword first; the error column names none.
        prefix = case["refused"]["key"] + ": " if isinstance(e, ValueError) else ""
        return refusal_problem(case, language, str(e), prefix)
    if "refused" in case:
        return f"accepted, expected {case['refused'][language]!r}"
    for key, value in figures.items():
        if isinstance(value, float) and math.isnan(value):
            figures[key] = None
    return same_figures(case["figures"], figures)


def main():
    status = run_all(check)
    v.set_language("en")
    return status


if __name__ == "__main__":
    sys.exit(main())
