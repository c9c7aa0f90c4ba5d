"""The plugin as "Install from ZIP" takes it and as cmake --install lays it out: the plugin's
own files, the icon, metadata QGIS reads."""

import configparser
import os
import subprocess
import zipfile

import pytest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOURCE = os.path.join(ROOT, "qgis", "vovazed_ider_qgis")


def source_files():
    files = {}
    for root, dirs, names in os.walk(SOURCE):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for name in names:
            if not name.endswith(".pyc"):
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    files[os.path.relpath(path, SOURCE)] = f.read()
    with open(os.path.join(ROOT, "app", "icons", "vovazed-ider.svg"), "rb") as f:
        files["icon.svg"] = f.read()
    return files


def test_metadata_names_the_version_and_qgis_3_22():
    metadata = configparser.ConfigParser()
    metadata.read(os.path.join(SOURCE, "metadata.txt"), encoding="utf-8")
    general = metadata["general"]
    assert general["qgisMinimumVersion"] == "3.22"
    assert general["hasProcessingProvider"] == "yes"
    assert general["icon"] == "icon.svg"
    if os.environ.get("VOVAZED_VERSION"):
        assert general["version"] == os.environ["VOVAZED_VERSION"]
    for key in ("name", "description", "about", "author"):
        assert general[key].strip(), key


def test_the_zip_holds_the_plugin_folder(tmp_path):
    target = tmp_path / "plugin.zip"
    subprocess.run([os.path.join(ROOT, "scripts", "package-qgis-plugin.sh"), str(target)],
                   check=True, capture_output=True)
    with zipfile.ZipFile(target) as z:
        assert z.testzip() is None
        got = {name[len("vovazed_ider_qgis/"):]: z.read(name) for name in z.namelist()}
        assert all(name.startswith("vovazed_ider_qgis/") for name in z.namelist())
    assert got == source_files()
    assert [p.name for p in tmp_path.iterdir()] == ["plugin.zip"]  # no scratch file left


def test_cmake_install_puts_it_where_qgis_finds_system_plugins(tmp_path):
    build = os.environ.get("VOVAZED_BUILD")
    if not build:
        pytest.skip("VOVAZED_BUILD does not name the build")
    subprocess.run(["cmake", "--install", build, "--component", "qgis", "--prefix",
                    str(tmp_path)], check=True, capture_output=True)
    folder = tmp_path / "share" / "qgis" / "python" / "plugins" / "vovazed_ider_qgis"
    got = {str(p.relative_to(folder)): p.read_bytes() for p in folder.rglob("*") if p.is_file()}
    assert got == source_files()
