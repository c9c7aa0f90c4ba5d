"""The Processing provider "vovazed" against the command line: a polygon layer in EPSG:5514
assessed by vovazed:assess gives the figures of `assess --input` on the same rows, with the
area from each polygon; vovazed:totals equals --totals; Cancel leaves no output; the style is
applied."""

import csv
import io
import json
import math
import subprocess

import processing
import pytest
from qgis.core import (
    QgsApplication,
    QgsCoordinateReferenceSystem,
    QgsExpressionContextUtils,
    QgsFeature,
    QgsProcessingException,
    QgsProcessingFeedback,
    QgsProject,
    QgsRenderContext,
    QgsVectorLayer,
)

import stands
import vovazed_ider as vi
from vovazed_ider_qgis import provider as plugin_provider
from vovazed_ider_qgis.texts import WORDS

INPUT_COLUMNS = [name for name, _ in stands.FIELDS]
AREA_NOTE = {"sk": ("výmera z polygónu: rovinná v EPSG:5514",
                    "výmera z polygónu: na elipsoide "),
             "en": ("area from the polygon: planar in EPSG:5514",
                    "area from the polygon: on the ellipsoid ")}


@pytest.fixture
def layer(tmp_path):
    return stands.write_stands(tmp_path / "porasty.gpkg")


@pytest.fixture
def ellipsoid():
    """The project's ellipsoid for one test, "NONE" (planar) again afterwards."""
    def set_to(acronym):
        # A project without a CRS has no ellipsoid.
        QgsProject.instance().setCrs(QgsCoordinateReferenceSystem("EPSG:5514"))
        QgsProject.instance().setEllipsoid(acronym)
    yield set_to
    QgsProject.instance().setEllipsoid("NONE")


def cell(value):
    """An attribute as a cell of the inventory file that assess_rows() writes."""
    if value is None or (hasattr(value, "isNull") and value.isNull()):
        return ""
    if isinstance(value, float):
        if math.isnan(value):
            return ""
        if value.is_integer() and abs(value) < 2**53:
            return str(int(value))
        return repr(value)
    return str(value)


def run_cli(cli, tmp_path, header, rows, language, *extra):
    """assess --input on the rows: (output columns, totals columns or None)."""
    source = tmp_path / "cli-porasty.csv"
    with open(source, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, delimiter=";", lineterminator="\n")
        writer.writerow(header)
        writer.writerows([[cell(v) for v in row] for row in rows])
    target, sums = tmp_path / "cli-posudenie.csv", tmp_path / "cli-sucty.csv"
    done = subprocess.run([cli, "assess", "--input", str(source), "--output", str(target),
                           "--language", language, *extra], capture_output=True, text=True,
                          encoding="utf-8")
    assert done.returncode in (0, 4), done.stderr

    def read(path):
        text = path.read_text(encoding="utf-8")
        assert text.startswith("\ufeff")
        table = list(csv.reader(io.StringIO(text[1:], newline=""), delimiter=";"))
        return {name: [r[i] for r in table[1:]] for i, name in enumerate(table[0])}

    return read(target), (read(sums) if "--totals" in extra else None)


def attr(feature, name):
    """An attribute, None for NULL (which PyQGIS gives as a null QVariant)."""
    value = feature[name]
    return None if value is None or (hasattr(value, "isNull") and value.isNull()) else value


def number(text):
    return None if text == "" else float(text.replace(",", "."))


def features_of(path):
    out = QgsVectorLayer(str(path), "out", "ogr")
    assert out.isValid()
    return out, list(out.getFeatures())


@pytest.mark.parametrize("language,project_ellipsoid", [("sk", "NONE"), ("en", "EPSG:7004")])
def test_assess_equals_the_command_line_with_the_area_of_each_polygon(
        cli, layer, tmp_path, ellipsoid, language, project_ellipsoid):
    ellipsoid(project_ellipsoid)
    target = tmp_path / "posudenie.gpkg"
    processing.run("vovazed:assess", {"INPUT": layer, "LANGUAGE": ["sk", "en"].index(language),
                                      "TABLE_VALUES": True, "OUTPUT": str(target)})
    out, features = features_of(target)
    source = list(layer.getFeatures())
    assert len(features) == len(source)
    names = out.fields().names()
    # The input's attributes and geometry are kept, in order.
    for f, s in zip(features, source):
        assert [attr(f, n) for n in INPUT_COLUMNS] == [attr(s, n) for n in INPUT_COLUMNS]
        assert f.geometry().equals(s.geometry())
    # The area is each polygon's, in ha: planar as the shoelace gives it, on the
    # ellipsoid of S-JTSK close to it but not the same; none without a polygon.
    planar, note = AREA_NOTE[language][0 if project_ellipsoid == "NONE" else 1], None
    for f, (ring, _) in zip(features, stands.stand_rows()):
        if ring is None:
            assert attr(f, "area") is None
            continue
        expected = stands.ring_area(ring) / 10000
        if project_ellipsoid == "NONE":
            assert attr(f, "area") == pytest.approx(expected, rel=1e-8)  # 1 cm² in 5 ha
        else:
            assert attr(f, "area") == pytest.approx(expected, rel=2e-3)
            assert abs(attr(f, "area") - expected) > 1e-6
        assert attr(f, "notes").startswith(planar) or ("; " + planar) in attr(f, "notes")
        note = attr(f, "notes").split("; ")[-1]
    if project_ellipsoid != "NONE":
        assert "Bessel 1841" in note and "EPSG:7004" in note

    # The same rows, with the areas the plugin measured, through the command line.
    header = INPUT_COLUMNS + ["vymera"]
    rows = [[attr(f, n) for n in INPUT_COLUMNS] + [attr(f, "area")] for f in features]
    want, _ = run_cli(cli, tmp_path, header, rows, language)
    added = names[names.index("area") + 1:]
    assert added == [n for n in list(want)[len(header):] if n != "VEK"]
    for i, f in enumerate(features):
        for name in added:
            if name == "notes":
                mine = [n for n in (attr(f, "notes") or "").split("; ") if not n.startswith(
                    AREA_NOTE[language])]
                assert "; ".join(mine) == want[name][i], (i, name)
            elif name in ("error", "yield_table"):
                assert (attr(f, name) or "") == want[name][i], (i, name)
            else:
                assert attr(f, name) == number(want[name][i]), (i, name)
    # Every kind of row came out as meant.
    errors = [attr(f, "error") for f in features]
    tables = [attr(f, "yield_table") for f in features]
    assert sum(e is None for e in errors) == 24, errors
    assert tables[20] == "moj-dub" and tables[21] == "fichte-bayern"
    assert errors[22] is None and errors[23] is not None          # one stand, two polygons
    assert attr(features[14], "growing_stock") > 0 and attr(features[15], "growing_stock") > 0
    assert all(errors[i] for i in range(24, 29))
    assert errors[29] is None and attr(features[29], "growing_stock") is None


def test_totals_equal_the_command_line(cli, layer, tmp_path):
    target = tmp_path / "posudenie.gpkg"
    processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": str(target)})
    _, features = features_of(target)
    sums = processing.run("vovazed:totals", {"INPUT": layer, "OUTPUT": "TEMPORARY_OUTPUT"})
    got = list(sums["OUTPUT"].getFeatures())
    names = sums["OUTPUT"].fields().names()
    header = INPUT_COLUMNS + ["vymera"]
    rows = [[attr(f, n) for n in INPUT_COLUMNS] + [attr(f, "area")] for f in features]
    _, want = run_cli(cli, tmp_path, header, rows, "sk", "--totals",
                      str(tmp_path / "cli-sucty.csv"))
    assert names == list(want)
    assert len(got) == len(want["stand"]) and attr(got[-1], "stand") == "(spolu)"
    for i, f in enumerate(got):
        for name in names:
            text = want[name][i]
            if name == "stand":
                assert attr(f, name) == text
            elif name.startswith("rows"):
                assert attr(f, name) == int(text), (i, name)
            else:
                assert attr(f, name) == number(text), (i, name)
    assert attr(got[-1], "growing_stock") > 0


class CancelAt(QgsProcessingFeedback):
    """Cancels once the progress reaches a point."""

    def __init__(self, at):
        super().__init__()
        self.at = at
        self.cancelled_at = None

    def setProgress(self, progress):  # noqa: N802
        super().setProgress(progress)
        if progress >= self.at and self.cancelled_at is None:
            self.cancelled_at = progress
            self.cancel()


@pytest.mark.parametrize("at,phase_end", [(5, 20), (20, 80), (85, 100)])
def test_cancel_leaves_no_output(tmp_path, at, phase_end):
    """Cancelled while reading (to 20 %; told every 1000 features, so never 20 here),
    assessing (from 20 % on) or writing the output (from 80 %)."""
    many = [(ring, dict(attributes, porast=f"{k}-{attributes['porast']}"))
            for k in range(100) for ring, attributes in stands.stand_rows()]
    layer = stands.write_stands(tmp_path / "mnoho.gpkg", many)
    target = tmp_path / "posudenie.gpkg"
    feedback = CancelAt(at)
    with pytest.raises(QgsProcessingException, match=WORDS["sk"]["cancelled"]):
        processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": str(target)},
                       feedback=feedback)
    assert at <= feedback.cancelled_at < phase_end
    assert [p.name for p in tmp_path.iterdir() if p.name.startswith("posudenie")] == []
    # Not cancelled, the same run writes every feature.
    processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": str(target)})
    assert len(features_of(target)[1]) == len(many)


def test_cancel_into_a_geopackage_of_other_layers_takes_only_its_own(tmp_path):
    """An output written as a new layer of the input's own GeoPackage and cancelled while
    being written: the file and its layer of stands stay."""
    many = [(ring, attributes) for _ in range(100) for ring, attributes in stands.stand_rows()]
    path = tmp_path / "porasty.gpkg"
    layer = stands.write_stands(path, many)
    destination = f"ogr:dbname='{path}' table=\"posudenie\" (geom)"
    with pytest.raises(QgsProcessingException, match=WORDS["sk"]["cancelled"]):
        processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": destination},
                       feedback=CancelAt(85))
    kept = QgsVectorLayer(f"{path}|layername=porasty", "porasty", "ogr")
    assert kept.isValid() and kept.featureCount() == len(many)
    assert [n.split("!!::!!")[1] for n in kept.dataProvider().subLayers()] == ["porasty"]
    # Not cancelled, the layer is added beside the stands.
    result = processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": destination})
    assert result["OUTPUT"].endswith("|layername=posudenie")
    assert QgsVectorLayer(result["OUTPUT"], "out", "ogr").featureCount() == len(many)


def legend_label(layer, feature):
    renderer = layer.renderer()
    context = QgsRenderContext()
    context.expressionContext().appendScope(QgsExpressionContextUtils.layerScope(layer))
    context.expressionContext().setFeature(feature)
    renderer.startRender(context, layer.fields())
    try:
        keys = renderer.legendKeysForFeature(feature, context)
    finally:
        renderer.stopRender(context)
    labels = {item.ruleKey(): item.label() for item in renderer.legendSymbolItems()}
    return [labels[k] for k in keys]


def test_the_style_is_applied(layer, tmp_path):
    target = tmp_path / "posudenie.gpkg"
    result = processing.runAndLoadResults(
        "vovazed:assess", {"INPUT": layer, "OUTPUT": str(target)})
    loaded = QgsProject.instance().mapLayer(result["OUTPUT"]) or \
        QgsProject.instance().mapLayersByName("Posúdené porasty")[0]
    try:
        # Loaded, and opened afresh from the file (where it is the default style).
        for styled in (loaded, QgsVectorLayer(str(target), "again", "ogr")):
            renderer = styled.renderer()
            assert renderer.type() == "graduatedSymbol"
            labels = [r.label() for r in renderer.ranges()]
            classes = sorted({c for s in vi.species() for c in s["site_index_classes"]})
            assert [f"Bonita {c}" for c in classes] == labels[:len(classes)]
            features = list(styled.getFeatures())
            for f in features:
                label = legend_label(styled, f)
                if attr(f, "error"):
                    assert label == ["bez bonity (chyba)"]
                elif attr(f, "yield_table"):
                    assert label == ["tabuľková bonita (iná stupnica)"]
                else:
                    assert label == [f"Bonita {int(attr(f, 'site_index_class'))}"]
    finally:
        QgsProject.instance().removeMapLayer(loaded.id())


def test_fields_named_again_keep_the_style_on_the_new_ones(layer, tmp_path):
    """An output assessed again: its added fields get new names, which the style reads."""
    first, second = tmp_path / "prvy.gpkg", tmp_path / "druhy.gpkg"
    processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": str(first)})
    again = QgsVectorLayer(str(first), "prvy", "ogr")
    # The stand's old figures would be taken as inputs: stocking is one of them.
    processing.run("vovazed:assess", {"INPUT": again, "OUTPUT": str(second),
                                      "STOCKING_FIELD": "zakmenenie"})
    out, features = features_of(second)
    names = out.fields().names()
    assert "site_index_class_2" in names and "yield_table_2" in names
    assert '"site_index_class_2"' in out.renderer().classAttribute()
    for f in features:
        assert attr(f, "site_index_2") == attr(f, "site_index") or attr(f, "error_2")


def test_fields_by_english_names_and_chosen_ones(cli, tmp_path):
    layer = QgsVectorLayer("None?field=Species:string&field=AGE:integer&field=h:double"
                           "&field=Top_Height:double&field=Area:double", "t", "memory")
    rows = [("Smrek", 60, 22.0, None, 3.5), ("Breza", 50, 18.0, None, None),
            ("Smrek", 60, None, 24.0, 1.0)]
    for row in rows:
        f = QgsFeature(layer.fields())
        f.setAttributes(list(row))
        layer.dataProvider().addFeature(f)
    result = processing.run("vovazed:assess", {
        "INPUT": layer, "MEAN_HEIGHT_FIELD": "h", "AREA_FIELD": "Area", "LANGUAGE": 1,
        "OUTPUT": "TEMPORARY_OUTPUT"})
    got = list(result["OUTPUT"].getFeatures())
    want, _ = run_cli(cli, tmp_path, ["species", "age", "mean_height", "top_height", "area"],
                      rows, "en")
    for i, f in enumerate(got):
        assert attr(f, "site_index") == number(want["site_index"][i])
        assert (attr(f, "notes") or "") == want["notes"][i]          # no area note: no polygons
        assert (attr(f, "error") or "") == want["error"][i]
    assert result["OUTPUT"].fields().names()[-1] == "error"
    assert "area_2" not in result["OUTPUT"].fields().names()

    # A column given by two of the layer's fields, neither of them its Slovak name (which
    # the dialog would pick), is for the user to choose.
    twice = QgsVectorLayer("None?field=Drevína:string&field=Species:string&field=vek:integer"
                           "&field=stredna_vyska:double", "t", "memory")
    with pytest.raises(QgsProcessingException, match="Drevína, Species"):
        processing.run("vovazed:assess", {"INPUT": twice, "OUTPUT": "TEMPORARY_OUTPUT"})
    # A field the layer does not have.
    with pytest.raises(QgsProcessingException, match="Vrstva nemá pole „vyska“"):
        processing.run("vovazed:assess", {"INPUT": twice, "SPECIES_FIELD": "Species",
                                          "MEAN_HEIGHT_FIELD": "vyska",
                                          "OUTPUT": "TEMPORARY_OUTPUT"})
    # A column missing: the batch's words.
    no_age = QgsVectorLayer("None?field=drevina:string&field=stredna_vyska:double", "t",
                            "memory")
    with pytest.raises(QgsProcessingException, match="hlavičke chýba stĺpec vek"):
        processing.run("vovazed:assess", {"INPUT": no_age, "OUTPUT": "TEMPORARY_OUTPUT"})


def test_series_equals_the_command_line(cli):
    result = processing.run("vovazed:series", {"SPECIES": 0, "SITE_INDEX": 28, "LEVEL": 2,
                                               "START_AGE": 20, "PERIODS": 6,
                                               "OUTPUT": "TEMPORARY_OUTPUT"})
    got = list(result["OUTPUT"].getFeatures())
    done = subprocess.run([cli, "--species", "Smrek", "--site-index", "28", "--level", "2",
                           "--start-age", "20", "--periods", "6", "--format", "json"],
                          capture_output=True, text=True, encoding="utf-8", check=True)
    want = json.loads(done.stdout)
    assert len(got) == len(want) == 6
    for f, row in zip(got, want):
        for name, value in row.items():
            # The command line writes 0 where the model gives no value; the layer NULL.
            assert attr(f, name) == (None if value == 0 and name != "VEK" else value), name
    with pytest.raises(QgsProcessingException, match="site_index: site index 50 is outside"):
        processing.run("vovazed:series", {"SPECIES": 0, "SITE_INDEX": 50,
                                          "OUTPUT": "TEMPORARY_OUTPUT"})


def test_register_keeps_one_provider_and_the_plugin_uses_it(provider):
    registry = QgsApplication.processingRegistry()
    assert plugin_provider.register() is provider
    assert registry.providerById("vovazed") is not None
    assert sorted(a.id() for a in provider.algorithms()) == [
        "vovazed:assess", "vovazed:series", "vovazed:totals"]
    assert registry.algorithmById("vovazed:assess").displayName() == "Bonitácia porastov"
    assert registry.algorithmById("vovazed:totals").displayName() == "Súčty za porasty"
    assert registry.algorithmById("vovazed:series").displayName() == "Rastová tabuľka"
    import vovazed_ider_qgis

    plugin = vovazed_ider_qgis.classFactory(None)
    plugin.initProcessing()
    assert plugin.provider is provider
