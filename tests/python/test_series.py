"""series() and book() against the command line, cell for cell."""

import math

import numpy as np
import pytest

from conftest import cli_series_json, other_thread_runs_during

FIELDS = ["VEK", "HH_ZP", "HS_ZP", "DS_ZP", "N_ZP", "G_ZP", "V_KSK_ZP", "V_SSK_ZP",
          "V_HBK_ZP", "F_HBK_ZP", "HS_HP", "DS_HP", "N_HP", "G_HP", "V_HBK_HP", "BP_HBK_HP",
          "HS_PP", "DS_PP", "N_PP", "V_HBK_PP", "SUM_HBK_PP", "COP_HBK", "CBP", "CPP"]


def assert_equals_cli(columns, rows):
    """Every cell as the command line's json gives it; its 0 ("no value") is NaN here."""
    assert list(columns) == FIELDS
    assert all(len(columns[f]) == len(rows) for f in FIELDS)
    for r, row in enumerate(rows):
        assert columns["VEK"][r] == row["VEK"]
        for field in FIELDS[1:]:
            got, want = columns[field][r], row[field]
            if want == 0:
                assert math.isnan(got), (field, r, got)
            else:
                assert got == want, (field, r, got, want)


# Every species, at both ends and the middle of its range, each stocking variant of the
# species that offer them, and shortened series from later start ages.
def series_cases():
    import vovazed_ider

    cases = []
    for s in vovazed_ider.species():
        lo, hi = s["site_index_min"], s["site_index_max"]
        for site_index in sorted({lo, (lo + hi) // 2, hi}):
            cases.append((s["name"], site_index, None, 5, 35))
        if s["differentiated_tables"]:
            cases += [(s["code"], (lo + hi) // 2, level, 5, 35) for level in (1, 2, 3)]
    cases += [("Smrek", 31, 2, 100, 35), ("Buk", 23, None, 45, 7), ("Jelša", 20, None, 5, 1)]
    return cases


@pytest.mark.parametrize("species,site_index,level,start_age,periods", series_cases())
def test_series_equals_the_command_line(vi, species, site_index, level, start_age, periods):
    extra = ["--start-age", start_age, "--periods", periods]
    if level is not None:
        extra += ["--level", level]
    rows = cli_series_json(species, site_index, *extra)
    got = vi.series(species, site_index, level=level, start_age=start_age, periods=periods)
    assert_equals_cli(got, rows)
    assert got["VEK"].dtype == np.int64
    assert all(got[f].dtype == np.float64 for f in FIELDS[1:])


def test_no_value_is_nan_never_zero(vi):
    # The first ages of a low site index are below what the model gives.
    got = vi.series("Smrek", 12, periods=5)
    assert np.isnan(got["HS_ZP"][0])
    for field in FIELDS[1:]:
        assert not np.any(got[field] == 0), field


def test_frame_holds_the_same_columns(vi):
    pd = pytest.importorskip("pandas")
    frame = vi.series("Jedľa", 24, level=2, as_frame=True)
    assert isinstance(frame, pd.DataFrame)
    plain = vi.series("Jedľa", 24, level=2)
    assert list(frame.columns) == FIELDS
    for field in FIELDS:
        np.testing.assert_array_equal(frame[field].to_numpy(), plain[field])


@pytest.mark.parametrize("species,level", [("Smrek", None), ("Buk", 3), ("Dub výmladkový", None),
                                           (13, None)])
def test_book_stacks_every_offered_site_index(vi, species, level):
    info = next(s for s in vi.species() if species in (s["name"], s["code"]))
    book = vi.book(species, level=level)
    assert list(book) == ["BONITA"] + FIELDS
    classes = info["site_index_classes"]
    assert len(book["BONITA"]) == 35 * len(classes)
    for i, site_index in enumerate(classes):
        part = slice(35 * i, 35 * (i + 1))
        assert np.all(book["BONITA"][part] == site_index)
        one = vi.series(species, site_index, level=level)
        for field in FIELDS:
            np.testing.assert_array_equal(book[field][part], one[field])


def test_book_frame(vi):
    pd = pytest.importorskip("pandas")
    frame = vi.book("Duglaska", as_frame=True)
    assert list(frame.columns) == ["BONITA"] + FIELDS
    assert sorted(set(frame["BONITA"])) == [32, 34, 36, 38, 40, 42, 44]
    assert list(frame.loc[frame["BONITA"] == 36, "VEK"]) == list(range(5, 180, 5))


def test_the_lock_check_sees_a_call_that_keeps_the_lock():
    assert not other_thread_runs_during(lambda: sum(range(10000)), patience=0.5)


def test_series_and_book_release_the_interpreter_lock(vi):
    assert other_thread_runs_during(lambda: vi.book("Buk"))
    assert other_thread_runs_during(lambda: vi.series("Smrek", 30))
