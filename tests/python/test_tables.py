"""Yield tables in the module: tables(), load_table() and assess(table=...), against the
command line's `assess --table` (one stand and batch)."""

import csv
import io
import json
import math
import shutil

import numpy as np
import pytest

from conftest import run_cli
from test_series import FIELDS

# Measured class values, rising heights; at age 25 class 7.8 has HS_ZP 8.5 and G_ZP 15.
FIR = ("# title: Made-up fir\n# class: made-up classes [m]\n# species: Jedľa\n"
       "BONITA,VEK,HS_ZP,G_ZP,V_HBK_ZP\n"
       "5.1,20,4,10,30\n5.1,30,8,14,60\n"
       "7.8,20,6,12,40\n7.8,30,11,18,90\n"
       "10.9,20,8,15,55\n10.9,30,14,22,120\n")

# (age, mean height, basal area or None): on a row, between classes and ages, outside.
STANDS = [(25, 8.5, 15.0), (20, 4.0, None), (27, 9.3, 20.0), (22, 7.1, None), (25, 30.0, None)]


@pytest.fixture
def fir(tmp_path):
    path = tmp_path / "made-up-fir.csv"
    path.write_text(FIR, encoding="utf-8")
    return path


@pytest.fixture
def home(tmp_path, monkeypatch):
    """A user's table folder of the test's own, for the module and the command line."""
    monkeypatch.setenv("XDG_DATA_HOME", str(tmp_path / "data"))
    folder = tmp_path / "data" / "vovazed-ider" / "tables"
    folder.mkdir(parents=True)
    return folder


def cli_json(*args):
    done = run_cli("assess", *args, "--format", "json", check=False)
    return done, (json.loads(done.stdout) if done.returncode == 0 else None)


def assert_equals_json(got, i, want):
    assert got["error"][i] == ""
    assert got["table"][i] == want["table"]
    assert got["site_index"][i] == want["site_index"]
    assert got["site_index_class"][i] == want["site_index_class"]
    stocking = want["stocking"]
    assert math.isnan(got["stocking"][i]) if stocking is None else got["stocking"][i] == stocking
    for field in FIELDS:
        value = want["values"][field]
        assert math.isnan(got[field][i]) if value is None else got[field][i] == value, field


def test_a_table_file_assesses_as_the_command_line(fir):
    ages = [a for a, _, _ in STANDS]
    heights = [h for _, h, _ in STANDS]
    basal = [math.nan if g is None else g for _, _, g in STANDS]
    import vovazed_ider as vi
    # A path, a str naming the file, and the table read once: the same figures.
    results = [vi.assess(None, ages, mean_height=heights, basal_area=basal, table=t)
               for t in (fir, str(fir), vi.load_table(fir))]
    for other in results[1:]:
        for key in results[0]:
            np.testing.assert_array_equal(other[key], results[0][key], err_msg=key)
    got = results[0]
    for i, (age, height, g) in enumerate(STANDS):
        extra = [] if g is None else ["--basal-area", g]
        done, want = cli_json("--table", fir, "--age", age, "--mean-height", height, *extra)
        if done.returncode != 0:
            assert done.returncode == 4
            assert done.stderr == f"vovazed-ider-cli assess: {got['error'][i]}\n"
            assert got["table"][i] == ""
            assert all(math.isnan(got[f][i]) for f in ["site_index", "stocking"] + FIELDS)
            continue
        assert_equals_json(got, i, want)
    assert got["site_index_class"][0] == 7.8 and got["HS_ZP"][0] == 8.5


def test_the_batch_of_the_command_line_gives_the_same(fir, tmp_path):
    import vovazed_ider as vi
    source = tmp_path / "stands.csv"
    with open(source, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["table", "age", "mean_height"])
        for age, height, _ in STANDS:
            writer.writerow([fir, age, height])
    done = run_cli("assess", "--input", source, "--language", "en", check=False)
    assert done.returncode == 4, done.stderr
    rows = list(csv.DictReader(io.StringIO(done.stdout.lstrip("\ufeff"))))
    got = vi.assess(None, [a for a, _, _ in STANDS], mean_height=[h for _, h, _ in STANDS],
                    table=fir)
    for i, row in enumerate(rows):
        assert row["error"] == got["error"][i]
        assert row["yield_table"] == got["table"][i] == ("" if row["error"] else "made-up-fir")
        if not row["error"]:
            assert row["site_index"] == f"{got['site_index'][i]:.2f}"
            assert float(row["site_index_class"]) == got["site_index_class"][i]


def test_installed_tables_by_name_and_the_species_they_serve(fir, home):
    import vovazed_ider as vi
    shutil.copy(fir, home / "moja-jedla.csv")
    listed = {t["name"]: t for t in vi.tables()}
    mine = listed["moja-jedla"]
    assert mine["user"] and mine["species"] == "Jedľa" and mine["title"] == "Made-up fir"
    assert mine["species_code"] == next(s["code"] for s in vi.species() if s["name"] == "Jedľa")
    assert mine["columns"] == ["HS_ZP", "G_ZP", "V_HBK_ZP"]
    assert mine["class_system"] == "made-up classes [m]"

    by_name = vi.assess(None, 25, mean_height=8.5, table="moja-jedla")
    assert by_name["table"] == "moja-jedla" and by_name["site_index"] == 7.8
    # A fresh interpreter has no coefficients but Smrek's: Jedľa is served by the user's
    # table, as on the command line.
    done, want = cli_json("--species", "Jedľa", "--age", 27, "--mean-height", 9.3)
    assert done.returncode == 0, done.stderr
    assert want["table"] == "moja-jedla"
    out = run_python_assess("Jedľa", 27, 9.3)
    assert out["table"] == "moja-jedla"
    assert out["site_index"] == want["site_index"]
    assert out["HS_ZP"] == want["values"]["HS_ZP"]


def run_python_assess(species, age, height):
    from conftest import run_python
    text = run_python(
        "import json, math, vovazed_ider as vi\n"
        f"r = vi.assess({species!r}, {age}, mean_height={height})\n"
        "print(json.dumps({k: (None if isinstance(v, float) and math.isnan(v) else v)"
        " for k, v in r.items()}))\n")
    return json.loads(text)


def test_errors_name_the_argument_and_the_file(fir, tmp_path):
    import vovazed_ider as vi
    bad = tmp_path / "bad.csv"
    bad.write_text(FIR + "12,20,-1,1,1\n", encoding="utf-8")
    with pytest.raises(ValueError) as refused:
        vi.load_table(bad)
    assert str(refused.value) == f"{bad}:11: HS_ZP -1 is negative"
    done = run_cli("assess", "--table", bad, "--age", 25, "--mean-height", 8.5, check=False)
    assert done.returncode == 1
    assert done.stderr == f"vovazed-ider-cli assess: {refused.value}\n"
    with pytest.raises(ValueError, match=r"^table: .*bad.csv:11: HS_ZP -1 is negative$"):
        vi.assess(None, 25, mean_height=8.5, table=bad)
    with pytest.raises(FileNotFoundError):
        vi.load_table(tmp_path / "none.csv")
    with pytest.raises(ValueError, match=r"^table: no-such-table: no installed table has this "
                                         r"name; installed \(\d+\): "):
        vi.assess(None, 25, mean_height=8.5, table="no-such-table")
    with pytest.raises(ValueError, match=r"^table: not with species"):
        vi.assess("Smrek", 25, mean_height=8.5, table=fir)
    with pytest.raises(ValueError, match=r"^level: a yield table has no stocking levels"):
        vi.assess(None, 25, mean_height=8.5, level=2, table=fir)
    with pytest.raises(TypeError, match=r"^table: expected a Table"):
        vi.assess(None, 25, mean_height=8.5, table=3)


def test_a_loaded_table_tells_what_it_is(fir):
    import vovazed_ider as vi
    table = vi.load_table(fir)
    assert table.name == "made-up-fir" and table.species == "Jedľa"
    assert table.classes == [5.1, 7.8, 10.9] and table.ages == [20, 30]
    assert table.columns == ["HS_ZP", "G_ZP", "V_HBK_ZP"]
    assert repr(table) == '<Table "made-up-fir": "Made-up fir">'


def test_extrapolate_as_the_command_line_marked_only_when_asked(fir):
    """Up to one class step beyond the outermost class, by the command line's rule."""
    import vovazed_ider as vi
    heights = [9.0, 5.0, 11.0, 3.0]  # above, inside, more than a step above, below
    plain = vi.assess(None, 20, mean_height=heights, table=str(fir))
    assert "extrapolated" not in plain
    assert [e != "" for e in plain["error"]] == [True, False, True, True]
    r = vi.assess(None, 20, mean_height=heights, table=str(fir), extrapolate=True)
    assert r["extrapolated"].dtype == np.bool_
    assert r["extrapolated"].tolist() == [True, False, False, True]
    assert "outside the table" in r["error"][2]
    for i in (0, 3):
        done, want = cli_json("--table", fir, "--age", 20, "--mean-height", heights[i],
                              "--extrapolate")
        assert done.returncode == 0, done.stderr
        assert want["extrapolated"] is True
        assert_equals_json(r, i, want)
    assert r["site_index"][1] == plain["site_index"][1]
    frame = vi.assess(None, 20, mean_height=9.0, table=str(fir), extrapolate=True,
                      as_frame=True)
    assert frame["extrapolated"].tolist() == [True]
    with pytest.raises(TypeError, match="extrapolate"):
        vi.assess(None, 20, mean_height=9.0, table=str(fir), extrapolate="yes")
