"""assess() and height() against the command line's assess (one stand and batch), and
against each other."""

import csv
import io
import json
import math

import numpy as np
import pytest

from conftest import TEST_BLOCKS, other_thread_runs_during, run_cli, run_python
from test_series import FIELDS

DECIMALS = dict(zip(FIELDS, [0, 1, 1, 1, 0, 1, 0, 0, 0, 3, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0,
                             1, 1]))
# Spruce's shipped block and the species whose formulas hold their own constants: the
# height curves of these do not cross within their ranges.
REAL = ["Smrek", "Duglaska", "Breza", "Agát", "Topoľ"]


def cell(value):
    """A value as an inventory file holds it: whole numbers without a point (2, not 2.0),
    others with all their digits; NaN and None are an empty cell."""
    if isinstance(value, str):
        return value
    if value is None:
        return ""
    value = value.item() if isinstance(value, np.generic) else value
    if isinstance(value, float):
        if math.isnan(value):
            return ""
        if value.is_integer() and abs(value) < 2**53:
            return str(int(value))
    return repr(value)


def run_batch(tmp_path, columns):
    """The command line's batch on the stands; returns its output rows as dicts."""
    names = list(columns)
    source = tmp_path / "porast.csv"
    with open(source, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(names)
        for row in zip(*(columns[n] for n in names)):
            writer.writerow([cell(v) for v in row])
    target = tmp_path / "bonity.csv"
    done = run_cli("assess", "--input", source, "--output", target, "--coefficients",
                   TEST_BLOCKS, "--language", "en", check=False)
    assert done.returncode in (0, 4), done.stderr
    text = target.read_text(encoding="utf-8")
    assert text.startswith("\ufeff")
    return list(csv.DictReader(io.StringIO(text[1:])))


def fixed(value, decimals):
    return "" if math.isnan(value) else f"{value:.{decimals}f}"


def assert_equals_batch(result, rows):
    assert len(rows) == len(result["error"])
    for i, row in enumerate(rows):
        assert result["error"][i] == row["error"], i
        if row["error"]:
            assert all(math.isnan(result[f][i]) for f in ["site_index", "stocking"] + FIELDS)
            continue
        assert fixed(result["site_index"][i], 2) == row["site_index"], i
        assert fixed(result["site_index_class"][i], 0) == row["site_index_class"], i
        assert fixed(result["stocking"][i], 2) == row["stocking"], i
        for field in FIELDS:
            assert fixed(result[field][i], DECIMALS[field]) == row[field], (i, field)


def no_top_height_species(vi):
    """A species whose model gives no top height anywhere (found from its book)."""
    for s in vi.species():
        if np.all(np.isnan(vi.book(s["code"])["HH_ZP"])):
            return s["name"]
    pytest.skip("every species has a top height")


@pytest.fixture(scope="module")
def stands(vi):
    """A mixed inventory: heights taken from the tables, heights off the table, and every
    kind of row the batch refuses."""
    rng = np.random.default_rng(7)
    species, age, mean, top, basal, level = [], [], [], [], [], []

    def add(s, a, m=math.nan, t=math.nan, g=math.nan, l=math.nan):
        for column, value in zip((species, age, mean, top, basal, level), (s, a, m, t, g, l)):
            column.append(value)

    for s in vi.species():
        lo, hi = s["site_index_min"], s["site_index_max"]
        levels = [math.nan, 1, 2, 3] if s["differentiated_tables"] else [math.nan]
        for _ in range(12):
            site_index = rng.uniform(lo, hi)
            a = int(rng.integers(5, 176))
            l = levels[int(rng.integers(len(levels)))]
            h = vi.height(s["code"], site_index, a, level=None if math.isnan(l) else int(l))
            name = s["name"] if rng.random() < 0.5 else s["code"]
            if rng.random() < 0.5:
                add(name, a, m=h, g=float(rng.uniform(10, 50)), l=l)
            else:
                add(name, a, t=vi.height(s["code"], site_index, a, kind="top"), l=l)
    add("jedla", 80, m=22.0)                   # names as people type them
    add("  BUK ", 80, m=22.0, l=2)
    add("Smrek", 60, m=60.0)                   # above the table
    add("Smrek", 60, m=1.0)                    # below it
    add("Smrek", 60, m=-3.0)
    add("Smrek", 60, m=math.inf)
    add("Smrek", 60, m=20.0, g=-1.0)
    add("Smrek", 60, m=20.0, t=23.0)           # both heights
    add("Smrek", 60)                           # no height
    add("Smrek", 4, m=2.0)
    add("Smrek", 5, m=0.5)
    add("Smrek", 175, m=38.0)
    add("Smrek", 176, m=38.0)
    add("Smrek", 42.5, m=15.0)
    add("Smrek", math.nan, m=15.0)
    add("Smrek", 60, m=20.0, l=4)
    add("Duglaska", 60, m=20.0, l=1)           # no differentiated tables
    add("Smreková", 60, m=20.0)
    add(2, 60, m=20.0)
    add(no_top_height_species(vi), 60, t=20.0)
    return {"species": np.array(species, dtype=object), "age": np.array(age),
            "mean_height": np.array(mean), "top_height": np.array(top),
            "basal_area": np.array(basal), "level": np.array(level)}


def test_assess_on_arrays_equals_the_batch(vi, stands, tmp_path):
    result = vi.assess(**stands)
    rows = run_batch(tmp_path, {"id": list(range(len(stands["age"]))), **stands})
    assert_equals_batch(result, rows)
    assessed = sum(1 for e in result["error"] if not e)
    assert 0 < assessed < len(rows)


@pytest.mark.parametrize("species,age,kind,height,extra", [
    ("Smrek", 60, "mean", 20.0, {"basal_area": 30.0}),
    ("Smrek", 63, "top", 25.5, {"level": 3}),
    ("Jedľa", 100, "mean", 24.25, {}),
    ("Topoľ", 17, "mean", 15.0, {"basal_area": 12.5}),
    ("Topoľ", 17, "mean", 11.0, {}),           # below the table: the same error
    ("Smrek", 60, "mean", 20.0, {"basal_area": -2.0}),
])
def test_one_stand_equals_the_command_line_json(vi, species, age, kind, height, extra):
    args = ["assess", "--species", species, "--age", age, f"--{kind}-height", height,
            "--format", "json", "--coefficients", TEST_BLOCKS]
    if "basal_area" in extra:
        args += ["--basal-area", extra["basal_area"]]
    if "level" in extra:
        args += ["--level", extra["level"]]
    done = run_cli(*args, check=False)
    got = vi.assess(species, age, **{f"{kind}_height": height}, **extra)
    if done.returncode != 0:
        assert done.stdout == ""
        # An argument's error names the option it came from.
        assert done.stderr in (f"vovazed-ider-cli assess: {got['error']}\n",
                               f"vovazed-ider-cli assess: --basal-area: {got['error']}\n")
        assert all(math.isnan(got[f]) for f in ["site_index", "stocking"] + FIELDS)
        return
    want = json.loads(done.stdout)
    assert got["error"] == ""
    assert got["site_index"] == want["site_index"]
    assert got["site_index_class"] == want["site_index_class"]
    stocking = want["stocking"]
    assert (math.isnan(got["stocking"]) if stocking is None else got["stocking"] == stocking)
    for field in FIELDS:
        value = want["values"][field]
        assert (math.isnan(got[field]) if value is None else got[field] == value), field


@pytest.mark.parametrize("species", REAL)
@pytest.mark.parametrize("kind", ["mean", "top"])
def test_height_and_assess_are_inverse(vi, species, kind):
    info = next(s for s in vi.species() if s["name"] == species)
    lo, hi = info["site_index_min"], info["site_index_max"]
    site_index = np.linspace(lo, hi, 23)[:, None]
    age = np.arange(30, 176, 7)[None, :]
    h = vi.height(species, site_index, age, kind=kind)
    assert h.shape == (23, len(age[0]))
    if kind == "top" and np.all(np.isnan(h)):
        return  # no top height: the table of this species gives none
    assert not np.any(np.isnan(h))
    found = vi.assess(species, age, **{f"{kind}_height": h})
    assert np.all(found["error"] == "")
    np.testing.assert_allclose(found["site_index"], np.broadcast_to(site_index, h.shape),
                               rtol=0, atol=1e-9)
    height_column = "HS_ZP" if kind == "mean" else "HH_ZP"
    np.testing.assert_allclose(found[height_column], h, rtol=1e-12)


@pytest.mark.parametrize("species", ["Smrek", "Agát"])
def test_on_the_grid_everything_is_the_series_cell(vi, species):
    info = next(s for s in vi.species() if s["name"] == species)
    for site_index in info["site_index_classes"][1:-1:3]:
        series = vi.series(species, site_index)
        ages = series["VEK"][3:]
        np.testing.assert_array_equal(vi.height(species, site_index, ages), series["HS_ZP"][3:])
        found = vi.assess(species, ages, mean_height=series["HS_ZP"][3:], as_frame=False)
        assert np.all(found["site_index"] == site_index)
        assert np.all(found["site_index_class"] == site_index)
        for field in FIELDS:
            np.testing.assert_array_equal(found[field], series[field][3:], err_msg=field)


def test_shapes_broadcast_and_scalars_stay_scalars(vi):
    one = vi.assess("Smrek", 60, mean_height=20.0)
    assert isinstance(one["site_index"], float) and isinstance(one["error"], str)
    grid = vi.assess("Smrek", [[40], [60], [80]], mean_height=[15.0, 20.0])
    assert grid["site_index"].shape == (3, 2) and grid["error"].shape == (3, 2)
    assert grid["site_index"][1, 1] == one["site_index"]
    assert np.all(grid["VEK"] == [[40, 40], [60, 60], [80, 80]])
    empty = vi.assess("Smrek", np.array([], dtype=int), mean_height=[])
    assert empty["site_index"].shape == (0,) and empty["error"].shape == (0,)
    assert vi.height("Smrek", [], 60).shape == (0,)
    assert isinstance(vi.height("Smrek", 30.0, 60), float)


def test_frame_of_stands(vi):
    pd = pytest.importorskip("pandas")
    frame = vi.assess(pd.Series(["Smrek", "Buk", "Dub"]), pd.Series([60, 70, 300]),
                      mean_height=pd.Series([20.0, 18.0, 20.0]),
                      basal_area=pd.Series([30.0, None, 25.0]), as_frame=True)
    assert list(frame.columns) == ["site_index", "site_index_class", "stocking"] + FIELDS + [
        "growing_stock_ha", "growing_stock", "increment_ha", "increment", "thinning_ha",
        "thinning", "table", "error"]
    assert list(frame["error"] == "") == [True, True, False]
    assert math.isnan(frame["stocking"][1]) and frame["stocking"][0] > 0


def test_height_gives_nan_for_missing_input_and_no_value(vi):
    h = vi.height("Smrek", [30.0, math.nan, 30.0, 12.0], [60, 60, math.nan, 5])
    assert not math.isnan(h[0]) and math.isnan(h[1]) and math.isnan(h[2])
    assert math.isnan(h[3])  # the youngest age of the lowest site index has no height


# (call, exception, text the message must hold)
WRONG = [
    (lambda v: v.assess("Fichte", 60, mean_height=20.0), ValueError, "species"),
    (lambda v: v.assess(1.5, 60, mean_height=20.0), TypeError, "species"),
    (lambda v: v.assess(np.array([1.0, 4.0]), 60, mean_height=20.0), TypeError, "species"),
    (lambda v: v.assess("Smrek", ["60", {}], mean_height=20.0), TypeError, "age"),
    (lambda v: v.assess("Smrek", 60, mean_height="20 m"), ValueError, "mean_height"),
    (lambda v: v.assess("Smrek", 60, mean_height="1.020,5"), ValueError, "thousands"),
    (lambda v: v.assess("Smrek", 60, mean_height=[20.0], basal_area={}), TypeError,
     "basal_area"),
    (lambda v: v.assess("Smrek", 60), TypeError, "mean_height"),
    (lambda v: v.assess("Smrek", [60, 70], mean_height=[20.0, 21.0, 22.0]), ValueError,
     "different lengths"),
    (lambda v: v.assess("Smrek", [[60, 70], [1]], mean_height=20.0), ValueError, "age"),
    (lambda v: v.assess("Smrek", 60, mean_height=20.0, level=4), ValueError, "level"),
    (lambda v: v.assess("Agát", 60, mean_height=20.0, level=1), ValueError, "level"),
    (lambda v: v.assess("Smrek", 60, mean_height=20.0, as_frame=None), TypeError, "as_frame"),
    (lambda v: v.height("Smrek", 30.0, 60, kind="max"), ValueError, "kind"),
    (lambda v: v.height("Smrek", 30.0, 60, kind=1), TypeError, "kind"),
    (lambda v: v.height("Smrek", [30.0, 50.0], 60), ValueError, "site index 50"),
    (lambda v: v.height("Smrek", 30.0, [60, 176]), ValueError, "age 176"),
    (lambda v: v.height("Smrek", 30.0, 60.5), ValueError, "age 60.5"),
    (lambda v: v.height("Smrek", 30.0, 60, level=7), ValueError, "level"),
    (lambda v: v.height("Smrek", "30 m", 60), ValueError, "site_index: site index \"30 m\""),
    (lambda v: v.height("Smrek", [30.0, 31.0], [60, 65, 70]), ValueError, "different lengths"),
]


@pytest.mark.parametrize("call,error,text", WRONG)
def test_wrong_arguments_raise_naming_them(vi, call, error, text):
    with pytest.raises(error, match=text):
        call(vi)


def test_numbers_as_text_are_read_as_every_front_end_reads_them(vi):
    # A column read from a Slovak file: decimal commas, blanks for "not given".
    given = vi.assess("Smrek", ["60", "80"], mean_height=np.array(["20,5", "24.5"]),
                      stocking=["0,8", ""])
    numbers = vi.assess("Smrek", [60, 80], mean_height=[20.5, 24.5], stocking=[0.8, math.nan])
    for key in ("site_index", "site_index_class", "stocking"):
        np.testing.assert_array_equal(given[key], numbers[key])
    assert list(given["error"]) == ["", ""]


def test_odd_values_are_row_errors_not_crashes(vi):
    huge = [1e308, -1e308, math.inf, -math.inf, math.nan, 2.0**63, -0.0]
    r = vi.assess("Smrek", np.array(huge), mean_height=np.array(huge[::-1]),
                  basal_area=np.array(huge), level=np.array([1, 2, 3, math.nan, 1.5, 1e300, 2]))
    assert all(r["error"])
    r = vi.assess(np.array([1, 255, 256, -1, 2**62], dtype=np.int64), 60, mean_height=20.0)
    assert r["error"][0] == ""
    assert all(e.startswith("unknown species") for e in r["error"][1:])
    r = vi.assess(np.array(["Smrek", "Buk"]), np.array([60, 70], dtype=np.uint8),
                  mean_height=np.array([20, 18], dtype=np.float32))
    assert list(r["error"]) == ["", ""]


def test_faults_of_the_arguments_are_named(vi, tmp_path):
    # A scalar NaN level is "not given", as it is in an array.
    assert vi.assess("Smrek", 60, mean_height=20.0, level=math.nan)["error"] == ""
    assert vi.assess("Smrek", 60, mean_height=20.0, level=np.float64("nan"))["site_index"] == \
        vi.assess("Smrek", 60, mean_height=20.0)["site_index"]
    assert not math.isnan(vi.height("Smrek", 30.0, 60, level=math.nan))
    # Text that has no UTF-8 form is the argument's fault, not the module's.
    for call in (lambda: vi.assess("Smrek\udc80", 60, mean_height=20.0),
                 lambda: vi.assess(["Smrek", "\ud800"], 60, mean_height=20.0),
                 lambda: vi.series("\udc80", 30),
                 lambda: vi.height("Smrek", 30.0, 60, kind="mean\udc80")):
        with pytest.raises(ValueError, match="species|kind"):
            call()
    # A path with a NUL in it names no file: it is refused, not cut short.
    blocks = tmp_path / "koef.csv"
    blocks.write_bytes(TEST_BLOCKS.read_bytes())
    with pytest.raises(ValueError, match="NUL"):
        vi.load_coefficients(str(blocks) + "\0junk")


def test_error_texts_are_quoted_and_cut(vi):
    names = ["x" * 1_000_000, "Sm\x1b[2Jrek", "\ufeffSmrekovec"]
    r = vi.assess(np.array(names * 300, dtype=object), 60, mean_height=20.0)
    assert max(len(e) for e in r["error"]) < 100
    assert r["error"][1] == 'unknown species "Sm\\x1B[2Jrek"'
    assert r["error"][2] == 'unknown species "Smrekovec"'
    assert vi.assess("\ufeffSmrek", 60, mean_height=20.0)["error"] == ""


def test_without_coefficients():
    out = run_python(
        "import vovazed_ider as v\n"
        "r = v.assess(['Smrek', 'Jedľa'], 60, mean_height=20.0)\n"
        "print(repr(r['error'][0]), repr(r['error'][1]))\n"
        "for call in (lambda: v.assess('Jedľa', 60, mean_height=20.0),\n"
        "             lambda: v.height('Buk', 20.0, 60)):\n"
        "    try:\n"
        "        call()\n"
        "    except LookupError as e:\n"
        "        print('LookupError', e)\n")
    lines = out.splitlines()
    assert lines[0].startswith("'' '") and "Jedľa" in lines[0]
    assert lines[1].startswith("LookupError") and "Jedľa" in lines[1]
    assert lines[2].startswith("LookupError") and "Buk" in lines[2]


def test_assess_and_height_release_the_interpreter_lock(vi):
    age = np.arange(20000) % 150 + 20
    assert other_thread_runs_during(lambda: vi.assess("Buk", age, mean_height=15.0))
    assert other_thread_runs_during(lambda: vi.height("Buk", 20.5, age))


PLAN = ["growing_stock_ha", "growing_stock", "increment_ha", "increment", "thinning_ha",
        "thinning"]


@pytest.mark.parametrize("species,age,height,extra", [
    ("Smrek", 60, 22.0, {"stocking": 0.8, "share": 70, "area": 4.5}),
    ("Breza", 60, 19.0, {"stocking": 0.8, "share": 30, "area": 4.5}),
    ("Smrek", 63, 21.3, {"basal_area": 27.0, "share": 55}),     # no area: parts null
    ("Smrek", 175, 38.0, {"stocking": 1.0, "area": 2}),          # thinning past the table
    ("Jedľa", 100, 24.25, {}),                                   # no stocking
])
def test_plan_figures_equal_the_command_line_json(vi, species, age, height, extra):
    args = ["assess", "--species", species, "--age", age, "--mean-height", height,
            "--format", "json", "--coefficients", TEST_BLOCKS]
    for name, value in extra.items():
        args += [f"--{name.replace('_', '-')}", value]
    want = json.loads(run_cli(*args).stdout)
    got = vi.assess(species, age, mean_height=height, **extra)
    assert got["error"] == ""
    for name in PLAN:
        value = want[name]
        assert (math.isnan(got[name]) if value is None else got[name] == value), name
    if "area" not in extra:
        assert want["growing_stock"] is None and math.isnan(got["growing_stock"])


def test_plan_figures_of_the_batch_are_those_of_assess(vi, tmp_path):
    columns = {"species": ["Smrek", "Breza", "Smrek", "Smrek"], "age": [60, 60, 80, 60],
               "mean_height": [22.0, 19.0, 25.0, 20.0], "stocking": [0.8, 0.8, math.nan, 0.9],
               "share": [70, 30, 100, 100], "area": [4.5, 4.5, 2.0, math.nan]}
    rows = run_batch(tmp_path, columns)
    got = vi.assess(np.array(columns["species"], dtype=object), columns["age"],
                    mean_height=columns["mean_height"], stocking=columns["stocking"],
                    share=columns["share"], area=columns["area"])
    for i, row in enumerate(rows):
        for name in PLAN:
            assert fixed(got[name][i], 1) == row[name], (i, name)


def test_stocking_and_basal_area_together_are_the_stands_error(vi):
    got = vi.assess("Smrek", 60, mean_height=20.0, basal_area=30.0, stocking=0.8)
    assert "both stocking and basal_area" in got["error"]
    assert math.isnan(got["growing_stock_ha"])


def test_projection_equals_the_command_line_json(vi):
    want = json.loads(run_cli("assess", "--species", "Smrek", "--age", 63, "--mean-height",
                              21.3, "--stocking", 0.85, "--projection", "--periods", 6,
                              "--format", "json", "--coefficients", TEST_BLOCKS).stdout)
    got = vi.projection("Smrek", 63, mean_height=21.3, stocking=0.85, periods=6)
    assert list(got) == FIELDS
    assert len(want) == 6 and list(want[0]) == FIELDS
    for r, row in enumerate(want):
        for field in FIELDS:
            value = row[field]
            assert (math.isnan(got[field][r]) if value is None else got[field][r] == value), \
                (r, field)
    one = vi.assess("Smrek", 63, mean_height=21.3, stocking=0.85)
    assert got["V_HBK_ZP"][0] == one["growing_stock_ha"]
    assert got["CBP"][0] == one["increment_ha"]


def test_projection_needs_a_stocking_and_one_stand(vi):
    with pytest.raises(ValueError, match="stocking"):
        vi.projection("Smrek", 60, mean_height=20.0)
    with pytest.raises(TypeError, match="age: expected one number"):
        vi.projection("Smrek", [60, 70], mean_height=20.0, stocking=1.0)
    with pytest.raises(ValueError, match="periods"):
        vi.projection("Smrek", 60, mean_height=20.0, stocking=1.0, periods=0)
