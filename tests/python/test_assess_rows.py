"""assess_rows() against `vovazed-ider-cli assess --input` (and --totals) on the same rows."""

import csv
import io
import json
import math
import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

from conftest import CLI, TEST_BLOCKS
from test_assess import cell
from test_series import FIELDS

TEXT_COLUMNS = ("notes", "yield_table", "error")


@pytest.fixture
def home(tmp_path, monkeypatch):
    """A scratch HOME and XDG folders, for this process and the command line alike."""
    env = {"HOME": str(tmp_path / "home"), "XDG_DATA_HOME": str(tmp_path / "data"),
           "XDG_CONFIG_HOME": str(tmp_path / "config"), "XDG_DATA_DIRS": str(tmp_path / "none")}
    for name, value in env.items():
        monkeypatch.setenv(name, value)
    return os.environ.copy()


def run_cli_batch(tmp_path, env, columns, *extra, language="en", coefficients=True):
    """The command line's batch on the columns: (its added columns as read from the output
    file, its totals file as dict of columns or None)."""
    names = list(columns)
    source = tmp_path / "porasty.csv"
    with open(source, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, delimiter=";", lineterminator="\n")
        writer.writerow(names)
        for row in zip(*(columns[n] for n in names)):
            writer.writerow([cell(v) for v in row])
    target, sums = tmp_path / "posudenie.csv", tmp_path / "sucty.csv"
    args = [CLI, "assess", "--input", source, "--output", target, "--language", language,
            *extra]
    if coefficients:
        args += ["--coefficients", TEST_BLOCKS]
    done = subprocess.run([str(a) for a in args], capture_output=True, text=True,
                          encoding="utf-8", env=env)
    assert done.returncode in (0, 4), done.stderr

    def read(path):
        text = path.read_text(encoding="utf-8")
        assert text.startswith("\ufeff")
        rows = list(csv.reader(io.StringIO(text[1:], newline=""), delimiter=";"))
        return {name: [r[i] for r in rows[1:]] for i, name in enumerate(rows[0])}

    return read(target), (read(sums) if sums.exists() else None)


def assert_same(got, want, skip=()):
    """Each column of got (arrays) holds what the command line wrote in want (text cells)."""
    assert list(got) == [n for n in want if n not in skip]
    for name, values in got.items():
        cells = want[name]
        assert len(values) == len(cells), name
        for i, (value, text) in enumerate(zip(values, cells)):
            if isinstance(value, str):
                assert value == text, (name, i)
            elif text == "":
                assert math.isnan(value), (name, i)
            else:
                assert value == float(text.replace(",", ".")), (name, i)


def inventory():
    """Stands of every kind: spruce by name and code, other species (the test blocks), a
    yield table by name, stands sharing an area, and rows the batch refuses."""
    rows = [
        # stand, species, table, age, mean, top, basal, stocking, share, area
        ("512a", "Smrek", None, 60, 22.0, None, None, 0.8, 70, 4.5),
        ("512a", "Breza", None, 60, 19.0, None, None, 0.8, 30, None),   # the stand's area
        ("512b", 1, None, 85, None, 31.5, 42.0, None, None, 0.1 + 0.2),
        ("512b", "jedla", None, 85, "27,25", None, None, 1.1, None, 0.1 + 0.2),  # same double
        ("513", "Buk", None, 110, 29.0, None, None, 0.7, 100, 12.0),
        ("513", "Dub", None, 110, 24.0, None, None, 0.7, 40, 12.000000000000002),  # differs
        ("514", None, "fichte-bayern", 60, None, 24.0, None, 0.9, None, 3.0),
        ("514", "Buk", "fichte-bayern", 60, None, 24.0, None, None, None, None),  # not its
        ("515", None, "nie-je-tabulka", 60, 20.0, None, None, None, None, 1.0),
        ("516", 'Smrek, "a"\nb', None, 60, 20.0, None, None, None, None, 1.0),
        ("517", "Smrek", None, 60, 60.0, None, None, None, None, 2.0),   # above the table
        ("517", "Smrek", None, 60, 20.0, None, 30.0, 0.8, None, 2.0),    # stocking twice
        ("518", "Smrek", None, 175, 38.0, None, None, 1.0, None, 5.0),   # no thinning
        ("519", "Smrek", None, 60, 20.0, None, None, 0.9, None, math.inf),
        ("519", "Smrek", None, 60, "20 m", None, None, 0.9, None, None),
        (None, "Smrek", None, 42.5, 15.0, None, None, None, None, None),
        (None, None, None, None, None, None, None, None, None, None),    # an empty row
        ('stand "x", 1', "Topoľ", None, 17, 15.0, None, None, 0.5, None, 0.25),
    ]
    names = ["porast", "drevina", "tabulka", "vek", "stredna_vyska", "horna_vyska",
             "kruhova_zakladna", "zakmenenie", "zastupenie", "vymera"]
    return {name: [r[i] for r in rows] for i, name in enumerate(names)}


@pytest.mark.parametrize("language", ["en", "sk"])
def test_rows_and_totals_equal_the_command_line(vi, home, tmp_path, language):
    columns = inventory()
    got, totals = vi.assess_rows(columns, language=language, totals=True)
    want, want_totals = run_cli_batch(tmp_path, home, columns, "--totals",
                                      tmp_path / "sucty.csv", language=language)
    assert_same(got, want, skip=list(columns))
    assert_same(totals, want_totals)
    assert totals["rows"].dtype == np.int64 and totals["area"].dtype == np.float64
    # The kinds of rows the inventory holds came out as meant.
    errors = got["error"]
    assert got["yield_table"][6] == "fichte-bayern" and not errors[6]
    assert errors[1] == "" and got["growing_stock"][1] > 0       # took the stand's area
    assert errors[3] == "" and got["site_index"][3] > 0          # 0.1 + 0.2 read back exactly
    assert ("line 6" if language == "en" else "riadku 6") in errors[5]  # the row at index 4
    assert all(errors[i] for i in (7, 8, 9, 10, 11, 13, 14, 15))
    assert errors[16] == "" and math.isnan(got["site_index"][16])


def test_one_table_for_every_row_equals_the_command_line(vi, home, tmp_path):
    columns = {"vek": [60, 80, 300], "horna_vyska": [24.0, 31.0, 20.0]}
    got = vi.assess_rows(columns, table="fichte-bayern", language="sk")
    want, _ = run_cli_batch(tmp_path, home, columns, "--table", "fichte-bayern",
                            language="sk")
    assert_same(got, want, skip=list(columns))
    assert list(got["yield_table"][:2]) == ["fichte-bayern"] * 2


def test_a_species_served_by_a_table_without_coefficients(home, tmp_path):
    """In a fresh interpreter (no test blocks): the one table naming a species whose
    coefficients are not installed serves it, as in the command line."""
    # Two shipped tables name the oak coppice: the user's own copy of one is the one that serves.
    own = Path(home["XDG_DATA_HOME"]) / "vovazed-ider" / "tables"
    own.mkdir(parents=True)
    shutil.copy(Path(__file__).parents[2] / "data" / "tables" /
                "traubeneiche-sp-hungary-fatermesi-tablak.csv", own / "moj-dub.csv")
    columns = {"species": ["Dub výmladkový", "Jedľa", "Smrek"], "age": [30, 60, 60],
               "top_height": [14.0, 20.0, 24.0]}
    code = ("import json, vovazed_ider as vi\n"
            f"r = vi.assess_rows({columns!r})\n"
            "print(json.dumps({k: [x if isinstance(x, str) else (None if x != x else x) "
            "for x in v.tolist()] for k, v in r.items()}))\n")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          encoding="utf-8", env=home)
    assert done.returncode == 0, done.stderr
    got = {k: np.array([math.nan if x is None else x for x in v], dtype=object)
           for k, v in json.loads(done.stdout).items()}
    want, _ = run_cli_batch(tmp_path, home, columns, coefficients=False)
    assert_same(got, want, skip=list(columns))
    assert got["yield_table"][0] and not got["error"][0]
    assert "several" in got["error"][1] or "tables" in got["error"][1]


def test_values_of_every_form_read_alike(vi, home):
    """Lists, NumPy arrays, pandas columns (nullable ones too), None, NaN and pandas' NA."""
    plain = vi.assess_rows({"species": ["Smrek", "Smrek", "Smrek"], "age": [60, 70, None],
                            "mean_height": [22.0, math.nan, 20.0],
                            "basal_area": [30, None, None]})
    frame = pd.DataFrame({"species": ["Smrek"] * 3,
                          "age": pd.array([60, 70, None], dtype="Int64"),
                          "mean_height": np.array([22.0, np.nan, 20.0]),
                          "basal_area": pd.array([30, pd.NA, pd.NA], dtype="Int64")})
    arrays = vi.assess_rows({"species": np.array(["Smrek"] * 3),
                             "age": pd.Series([60, 70, pd.NA], dtype=object),
                             "mean_height": (22.0, None, np.float32(20.0)),
                             "basal_area": [np.int64(30), None, np.nan]})
    for other in (vi.assess_rows(frame), arrays):
        assert list(other) == list(plain)
        for name in plain:
            np.testing.assert_array_equal(other[name], plain[name])
    assert plain["stocking"][0] > 0 and plain["error"][1] and plain["error"][2]
    short = vi.assess_rows(frame, table_values=False)
    assert list(short) == [n for n in plain if n not in FIELDS]
    for name in short:
        np.testing.assert_array_equal(short[name], plain[name])


def test_no_rows(vi):
    got = vi.assess_rows({"species": [], "age": [], "mean_height": []})
    assert all(len(v) == 0 for v in got.values()) and "error" in got


def test_progress_reports_and_cancels(vi):
    n = 60000
    columns = {"species": np.array(["Smrek"] * n), "age": np.full(n, 60),
               "mean_height": np.linspace(15.0, 25.0, n)}
    seen = []
    got = vi.assess_rows(columns, progress=lambda done, total: seen.append((done, total)))
    assert len(got["error"]) == n and not any(got["error"])
    assert len(seen) >= 2 and {t for _, t in seen} == {n}
    assert [d for d, _ in seen] == sorted(d for d, _ in seen) and seen[-1][0] <= n

    with pytest.raises(vi.Cancelled):
        vi.assess_rows(columns, progress=lambda done, total: False)

    def fails(done, total):
        raise ZeroDivisionError("from progress")

    with pytest.raises(ZeroDivisionError, match="from progress"):
        vi.assess_rows(columns, progress=fails)
    assert issubclass(vi.Cancelled, Exception)


@pytest.mark.parametrize("columns,kwargs,error,text", [
    ({"species": ["Smrek"], "vek": [60], "vyska": [20.0]}, {}, ValueError,
     '"vyska" is not a column of an inventory; the columns are species (drevina), age (vek)'),
    ({"species": ["Smrek", "Buk"], "age": [60]}, {}, ValueError,
     '"age" has 1 values, "species" 2'),
    ({"species": ["Smrek"], "age": [True], "mean_height": [20.0]}, {}, TypeError,
     '"age", row 0: expected a number, a str or None, got bool'),
    ({"species": ["Smrek"], "age": [b"60"], "mean_height": [20.0]}, {}, TypeError,
     "got bytes"),
    ({"species": ["Smrek"], "age": [np.True_], "mean_height": [20.0]}, {}, TypeError,
     "got bool"),
    ({"species": ["Smrek"], "age": [60], "mean_height": [1j]}, {}, TypeError,
     '"mean_height", row 0: expected a number, a str or None, got complex'),
    ({"species": "Smrek", "age": [60], "mean_height": [20.0]}, {}, TypeError,
     '"species" must be a sequence of values'),
    ({"species": ["Smrek"], "age": np.array([True]), "mean_height": [20.0]}, {}, TypeError,
     "holds booleans"),
    ({"species": ["\ud800"], "age": [60], "mean_height": [20.0]}, {}, ValueError,
     "not valid Unicode"),
    ({"species": ["Smrek"], "mean_height": [20.0]}, {}, ValueError,
     "line 1: the header has no column age (vek)"),
    ({"species": ["Smrek"], "mean_height": [20.0]}, {"language": "sk"}, ValueError,
     "riadok 1: hlavičke chýba stĺpec vek (age)"),
    ({"species": ["Smrek"], "Drevina": ["Buk"], "age": [60], "mean_height": [20.0]}, {},
     ValueError, "the column species appears twice"),
    ({"species": ["Smrek"], "age": [60], "mean_height": [20.0]}, {"totals": True},
     ValueError, "no column stand (porast), which the totals need"),
    ({"species": ["Smrek"], "age": [60], "mean_height": [20.0]}, {"language": "de"},
     ValueError, 'language: expected "en" or "sk"'),
    ({"species": ["Smrek"], "age": [60], "mean_height": [20.0]}, {"totals": 1}, TypeError,
     "totals: expected True or False"),
    ({"species": ["Smrek"], "age": [60], "mean_height": [20.0]}, {"table_values": None},
     TypeError, "table_values: expected True or False"),
    ({"species": ["Smrek"], "age": [60], "mean_height": [20.0]}, {"progress": 3}, TypeError,
     "progress: expected a callable"),
    ([("species", ["Smrek"])], {}, TypeError, "columns: expected a dict"),
])
def test_refused_arguments_say_what_and_where(vi, columns, kwargs, error, text):
    with pytest.raises(error) as raised:
        vi.assess_rows(columns, **kwargs)
    assert text in str(raised.value)


@pytest.mark.parametrize("name,column", [
    ("Drevina", "species"), ("STREDNÁ_VÝŠKA", "mean_height"), (" porast ", "stand"),
    ("tabuľka", "table"), ("Kruhova_Zakladna", "basal_area"), ("výška", None), ("", None),
])
def test_inventory_column_names_what_the_batch_reads(vi, name, column):
    assert vi.inventory_column(name) == column


def test_inventory_columns_are_those_inventory_column_reads(vi):
    columns = vi.inventory_columns()
    assert {c["name"] for c in columns} >= {"species", "table", "age", "mean_height",
                                            "top_height", "stand", "area"}
    labels = {c["name"]: c["label"] for c in columns}
    assert labels["mean_height"] == "Stredná výška" and labels["stand"] == "Porast"
    for c in columns:
        assert c["names"][0] == c["name"]
        assert all(vi.inventory_column(n) == c["name"] for n in c["names"])
        assert vi.inventory_column(c["label"].replace(" ", "_")) == c["name"]
