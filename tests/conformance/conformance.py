"""The case table and its comparison, shared by the runners of every front end."""

import json
import math
from pathlib import Path

HERE = Path(__file__).parent
TABLE = json.loads((HERE / "cases.json").read_text(encoding="utf-8"))
CASES = TABLE["cases"]
FIGURES = TABLE.get("figures", {})
LANGUAGES = ("en", "sk")


def case_id(case):
    return case["name"]


def same_figures(name, got):
    """None when `got` (a dict of the figure names) matches the expected figures `name`, else
    what differs."""
    want = FIGURES[name]
    wrong = []
    for key, value in want.items():
        have = got.get(key)
        if isinstance(value, (int, float)) and isinstance(have, (int, float)):
            if not math.isclose(have, value, rel_tol=1e-9, abs_tol=1e-9):
                wrong.append(f"{key}: {have} != {value}")
        elif have != value:
            wrong.append(f"{key}: {have!r} != {value!r}")
    return "; ".join(wrong) or None


def series_figures(rows):
    """The figures a series case is compared by, from rows of field name to value."""
    return {
        "rows": len(rows),
        "first_VEK": rows[0]["VEK"],
        "first_HS_ZP": rows[0]["HS_ZP"],
        "first_V_HBK_ZP": rows[0]["V_HBK_ZP"],
        "last_VEK": rows[-1]["VEK"],
        "last_HS_ZP": rows[-1]["HS_ZP"],
        "last_N_ZP": rows[-1]["N_ZP"],
    }


def stand_figures(result):
    """The figures a stand case is compared by, from a result with these keys."""
    return {key: result.get(key) for key in ("site_index", "site_index_class", "stocking")}


def refusal_problem(case, language, message, prefix):
    """None when `message` is the case's refusal after `prefix` (the value's name as the front
    end writes it), else what differs."""
    want = case["refused"]
    if not message.startswith(prefix):
        return f"message {message!r} does not start with {prefix!r}"
    got = message[len(prefix):]
    return None if got == want[language] else f"{got!r} != {want[language]!r}"


def run_all(check):
    """Every case in both languages through `check(case, language)` (None or what is wrong);
    the exit status."""
    failures = 0
    for case in CASES:
        for language in LANGUAGES:
            problem = check(case, language)
            if problem:
                failures += 1
                print(f"FAIL [{language}] {case['name']}: {problem}")
    print(f"{len(CASES)} cases, {failures} failures")
    return 1 if failures else 0
