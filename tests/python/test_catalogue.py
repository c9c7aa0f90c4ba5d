"""species(), load_coefficients() and the errors of wrong arguments."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

from conftest import TEST_BLOCKS, run_cli, run_python


def test_catalogue_matches_what_the_command_line_accepts(vi):
    catalogue = vi.species()
    assert [s["name"] for s in catalogue][:5] == ["Smrek", "Jedľa", "Borovica", "Dub", "Buk"]
    assert len(catalogue) == 12
    for s in catalogue:
        lo, hi = s["site_index_min"], s["site_index_max"]
        assert s["site_index_classes"] == [n for n in range(lo, hi + 1) if n % 2 == 0]
        common = ["--species", s["code"], "--periods", 1, "--coefficients", TEST_BLOCKS]
        for site_index, status in ((lo - 1, 2), (lo, 0), (hi, 0), (hi + 1, 2)):
            assert run_cli(*common, "--site-index", site_index, check=False).returncode == status
        level = run_cli(*common, "--site-index", lo, "--level", 1, check=False)
        assert (level.returncode == 0) == s["differentiated_tables"]
        assert (s["default_level"] is not None) == s["differentiated_tables"]


def test_default_level_is_the_one_of_undifferentiated_tables(vi):
    # The csv heading of the command line names the stocking level a run used.
    for s in vi.species():
        heading = run_cli("--species", s["code"], "--site-index", s["site_index_min"],
                          "--periods", 1, "--format", "csv", "--coefficients",
                          TEST_BLOCKS).stdout.splitlines()[0]
        if s["default_level"] is None:
            assert "ZU" not in heading
        else:
            assert f"ZU:,{s['default_level']:g}" in heading


def test_computable_follows_the_installed_coefficients():
    out = run_python(
        "import vovazed_ider as v, sys\n"
        "print(sorted(s['name'] for s in v.species() if not s['computable']))\n"
        "try:\n"
        "    v.series('Jedľa', 24)\n"
        "except LookupError as e:\n"
        "    print('LookupError', e)\n"
        f"v.load_coefficients({str(TEST_BLOCKS)!r})\n"
        "print(all(s['computable'] for s in v.species()))\n")
    lines = out.splitlines()
    assert lines[0] == str(sorted(["Jedľa", "Borovica", "Dub", "Buk", "Hrab výmladkový",
                                   "Dub výmladkový", "Jelša"]))
    assert lines[1].startswith("LookupError")
    assert "Jedľa" in lines[1] and "load_coefficients" in lines[1]
    assert lines[2] == "True"


def block_lines(code):
    return [line for line in TEST_BLOCKS.read_text(encoding="utf-8").splitlines()
            if line.startswith(f"{code},")]


BAD_FILES = {
    "no header": "3,1,1.0\n",
    "incomplete block": "code,k,value\n" + "\n".join(block_lines(3)[:-1]) + "\n",
    "bad number": "code,k,value\n# a comment\n3,1,abc\n",
    "unknown code": "code,k,value\n2,1,1.0\n",
    "k outside the block": "code,k,value\n4,56,1.0\n",
}


@pytest.mark.parametrize("name", BAD_FILES)
def test_bad_file_raises_value_error_as_the_command_line_reports(vi, tmp_path, name):
    path = tmp_path / "koeficienty.csv"
    path.write_text(BAD_FILES[name], encoding="utf-8")
    before = vi.series("Jedľa", 24)
    with pytest.raises(ValueError) as raised:
        vi.load_coefficients(path)
    message = str(raised.value)
    assert message.startswith(f"{path}:")
    assert message.split(":")[1].isdigit()  # the line
    cli = run_cli("--species", "Smrek", "--site-index", 30, "--coefficients", path, check=False)
    assert cli.returncode == 1
    assert cli.stderr == f"vovazed-ider-cli: {message}\n"
    # Nothing of a rejected file is installed.
    after = vi.series("Jedľa", 24)
    for field in before:
        np.testing.assert_array_equal(after[field], before[field])


def test_a_file_replaces_its_blocks_and_keeps_the_others(vi, tmp_path):
    path = tmp_path / "jedla.csv"
    lines = block_lines(3)
    first = lines[0].split(",")
    lines[0] = f"3,1,{float(first[2]) * 1.01!r}"
    path.write_text("code,k,value\n" + "\n".join(lines) + "\n", encoding="utf-8")
    buk = vi.series("Buk", 24)
    jedla = vi.series("Jedľa", 24)
    try:
        vi.load_coefficients(str(path).encode())  # bytes and os.PathLike are paths too
        assert not np.array_equal(vi.series("Jedľa", 24)["HS_ZP"], jedla["HS_ZP"],
                                  equal_nan=True)
        np.testing.assert_array_equal(vi.series("Buk", 24)["HS_ZP"], buk["HS_ZP"])
    finally:
        vi.load_coefficients(TEST_BLOCKS)
    np.testing.assert_array_equal(vi.series("Jedľa", 24)["HS_ZP"], jedla["HS_ZP"])


def test_missing_and_unreadable_files(vi, tmp_path):
    with pytest.raises(FileNotFoundError):
        vi.load_coefficients(tmp_path / "none.csv")
    with pytest.raises(ValueError, match=str(tmp_path)):
        vi.load_coefficients(tmp_path)  # a directory
    with pytest.raises(TypeError, match="path"):
        vi.load_coefficients(42)


# (call, exception, text the message must hold)
WRONG = [
    (lambda v: v.series("Fichte", 30), ValueError, "species"),
    (lambda v: v.series(2, 30), ValueError, "species"),
    (lambda v: v.series(300, 30), ValueError, "species"),
    (lambda v: v.series(-1, 30), ValueError, "species"),
    (lambda v: v.series(10**40, 30), ValueError, "species"),
    (lambda v: v.series(1.0, 30), TypeError, "species"),
    (lambda v: v.series(None, 30), TypeError, "species"),
    (lambda v: v.series(True, 30), TypeError, "species"),
    (lambda v: v.series("Smrek", 11), ValueError, "site_index"),
    (lambda v: v.series("Smrek", 43), ValueError, "site_index"),
    (lambda v: v.series("Smrek", 30.0), TypeError, "site_index"),
    (lambda v: v.series("Smrek", float("nan")), TypeError, "site_index"),
    # Text is read as a form's field is: "30" and "30,0" are 30, "30,5" is refused.
    (lambda v: v.series("Smrek", "30,5"), ValueError, "site_index: .*whole number"),
    (lambda v: v.series("Smrek", 2**70), ValueError, "site_index"),
    (lambda v: v.series("Smrek", 30, level=4), ValueError, "level"),
    (lambda v: v.series("Smrek", 30, level=2.0), TypeError, "level"),
    (lambda v: v.series("Agát", 20, level=1), ValueError, "level"),
    (lambda v: v.series("Smrek", 30, start_age=0), ValueError, "start_age"),
    (lambda v: v.series("Smrek", 30, start_age=7), ValueError, "start_age"),
    (lambda v: v.series("Smrek", 30, start_age=105), ValueError, "start_age"),
    (lambda v: v.series("Smrek", 30, periods=0), ValueError, "periods"),
    (lambda v: v.series("Smrek", 30, periods=36), ValueError, "periods"),
    (lambda v: v.series("Smrek", 30, periods=-2**63), ValueError, "periods"),
    (lambda v: v.series("Smrek", 30, as_frame="yes"), TypeError, "as_frame"),
    (lambda v: v.series("Smrek", 30, 2), TypeError, "series"),  # level is keyword-only
    (lambda v: v.book("Smrek", level=5), ValueError, "level"),
    (lambda v: v.book("Topoľ", level=1), ValueError, "level"),
    (lambda v: v.book(b"Smrek"), TypeError, "species"),
    (lambda v: v.series("Smrek", "x" + "ľ" * 100), ValueError, "site_index: .*ľ…"),
]


@pytest.mark.parametrize("call,error,text", WRONG)
def test_wrong_arguments_raise_naming_them(vi, call, error, text):
    with pytest.raises(error, match=text):
        call(vi)


def test_numpy_scalars_are_accepted(vi):
    a = vi.series(np.int16(1), np.int64(30), level=np.uint8(2), periods=np.int32(3))
    b = vi.series("Smrek", 30, level=2, periods=3)
    for field in a:
        np.testing.assert_array_equal(a[field], b[field])
    assert len(vi.series(np.str_("Smrek"), 30, as_frame=np.bool_(False))["VEK"]) == 35


@pytest.mark.parametrize("prefix", ["/usr", "/usr/local"])
def test_install_puts_the_module_where_debian_python_finds_it(tmp_path, prefix):
    build = os.environ.get("VOVAZED_BUILD")
    if not build:
        pytest.skip("VOVAZED_BUILD does not name the build directory")
    env = dict(os.environ, DESTDIR=str(tmp_path))
    subprocess.run(["cmake", "--install", build, "--component", "python", "--prefix", prefix],
                   check=True, env=env, capture_output=True)
    found = [Path(p) for p in Path(tmp_path).rglob("vovazed_ider*.so")]
    assert len(found) == 1
    directory = "/" + str(found[0].parent.relative_to(tmp_path))
    search = subprocess.run(["/usr/bin/python3", "-S", "-c",
                             "import site, sys; site.main(); print('\\n'.join(sys.path))"],
                            capture_output=True, text=True, check=True, env={}).stdout
    assert directory in search.splitlines()
    # Only the installed directory, and the sanitizer runtime of a sanitizer build.
    env = {k: v for k, v in os.environ.items() if k in ("LD_PRELOAD", "ASAN_OPTIONS")}
    imported = subprocess.run(["/usr/bin/python3", "-c",
                               "import vovazed_ider as v; print(v.species()[0]['name'])"],
                              capture_output=True, text=True, check=True,
                              env={"PYTHONPATH": str(found[0].parent), **env}).stdout
    assert imported == "Smrek\n"
