"""A layer of stands in S-JTSK / Krovak (EPSG:5514) for the plugin's tests and the README's
map: a patchwork of polygons with stands of every kind -- spruce of many site indices, a
stand of two species as two features of one polygon, species computed without coefficients,
a species served by the user's own yield table naming it, a yield table by name, and rows the
batch refuses."""

import math
import os
import shutil

from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsFeature,
    QgsField,
    QgsFields,
    QgsGeometry,
    QgsPointXY,
    QgsVectorFileWriter,
    QgsVectorLayer,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

import vovazed_ider as vi

def install_own_table():
    """Two shipped tables name the oak coppice: a user's own copy of one (in the scratch
    XDG_DATA_HOME) is the one that serves it."""
    own = os.path.join(os.environ["XDG_DATA_HOME"], "vovazed-ider", "tables")
    os.makedirs(own, exist_ok=True)
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                             "tables", "traubeneiche-sp-hungary-fatermesi-tablak.csv"),
                os.path.join(own, "moj-dub.csv"))


COLUMNS, ROWS = 6, 4
CELL_X, CELL_Y = 250.0, 200.0          # m: 5 ha before the nodes are moved
ORIGIN = (-420000.0, -1230000.0)       # central Slovakia in Krovak's coordinates

FIELDS = [("porast", QVariant.String), ("drevina", QVariant.String),
          ("tabulka", QVariant.String), ("vek", QVariant.Int),
          ("stredna_vyska", QVariant.Double), ("horna_vyska", QVariant.String),
          ("kruhova_zakladna", QVariant.Double), ("zakmenenie", QVariant.Double),
          ("zastupenie", QVariant.Double)]


def node(i, j):
    """The grid's nodes, moved by a fixed wobble so that the stands look like stands."""
    x = ORIGIN[0] + i * CELL_X + 60 * math.sin(1.7 * i + 2.3 * j)
    y = ORIGIN[1] + j * CELL_Y + 45 * math.cos(2.1 * i - 1.3 * j)
    return x, y


def cell_ring(i, j, part=None):
    """The ring of cell (i, j); part 0 or 1: its left or right half."""
    a, b, c, d = node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)
    if part is not None:
        m1 = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        m2 = ((d[0] + c[0]) / 2, (d[1] + c[1]) / 2)
        return [a, m1, m2, d] if part == 0 else [m1, b, c, m2]
    return [a, b, c, d]


def ring_area(ring):
    """The planar area of a ring in m², by the shoelace formula on coordinates relative to
    its first point (exact enough to compare with QGIS's figure)."""
    x0, y0 = ring[0]
    pts = [(x - x0, y - y0) for x, y in ring]
    return abs(sum(pts[k][0] * pts[(k + 1) % len(pts)][1] - pts[(k + 1) % len(pts)][0] *
                   pts[k][1] for k in range(len(pts)))) / 2


def spruce(stand, site_index, age, by_basal_area):
    h = round(float(vi.height("Smrek", site_index, age)), 1)
    stocking = round(0.6 + 0.05 * (age % 9), 2)
    basal = round(30 + age / 4, 1) if by_basal_area else None
    return dict(porast=stand, drevina="Smrek", vek=age, stredna_vyska=h,
                kruhova_zakladna=basal, zakmenenie=None if by_basal_area else stocking)


def stand_rows():
    """(ring or None, attributes) of every feature."""
    cells = [(i, j) for j in range(ROWS) for i in range(COLUMNS)]
    rows = []
    # Spruce over the range of its site indices, old and young, stocking given or measured.
    for k in range(14):
        site_index = 14 + 2 * k + 0.4 * math.sin(k)
        age = 30 + (k * 37) % 95
        rows.append((cell_ring(*cells[k]), spruce(f"{101 + k}", site_index, age, k % 3 == 0)))
    # One stand, two species: two features of the same polygon (a one-to-many join).
    ring = cell_ring(*cells[14])
    rows.append((ring, dict(porast="120a", drevina="Smrek", vek=60, stredna_vyska=22.0,
                            zakmenenie=0.8, zastupenie=70)))
    rows.append((ring, dict(porast="120a", drevina="Breza", vek=60, stredna_vyska=19.0,
                            zakmenenie=0.8, zastupenie=30)))
    # Species the model computes without coefficients, by name and by code.
    for k, (species, age, height) in enumerate([("Breza", 45, 16.0), ("Topoľ", 25, 21.0),
                                                ("Agát", 30, 15.5), ("5", 50, 27.0)]):
        rows.append((cell_ring(*cells[15 + k]), dict(porast=f"{130 + k}", drevina=species,
                                                     vek=age, stredna_vyska=height,
                                                     zakmenenie=0.9)))
    # A species without coefficients that the user's own table names, and a table by name
    # (the top height as text, with a decimal comma).
    rows.append((cell_ring(*cells[19]), dict(porast="140", drevina="Dub výmladkový", vek=30,
                                             horna_vyska="14", zakmenenie=1.0)))
    rows.append((cell_ring(*cells[20]), dict(porast="141", tabulka="fichte-bayern", vek=60,
                                             horna_vyska="24,5", zakmenenie=0.9)))
    # One stand of two polygons: the second's area differs, an error of that feature.
    rows.append((cell_ring(*cells[21], part=0), dict(porast="150", drevina="Smrek", vek=80,
                                                     stredna_vyska=25.0, zakmenenie=0.9)))
    rows.append((cell_ring(*cells[21], part=1), dict(porast="150", drevina="Smrek", vek=80,
                                                     stredna_vyska=25.0, zakmenenie=0.9)))
    # Rows the batch refuses, each for its own reason.
    rows.append((cell_ring(*cells[22], part=0), dict(porast="160", drevina="Smreková", vek=60,
                                                     stredna_vyska=20.0)))
    rows.append((cell_ring(*cells[22], part=1), dict(porast="161", drevina="Smrek", vek=300,
                                                     stredna_vyska=20.0)))
    rows.append((cell_ring(*cells[23], part=0), dict(porast="162", drevina="Buk", vek=80,
                                                     stredna_vyska=24.0)))
    rows.append((cell_ring(*cells[23], part=1), dict(porast="163", drevina="Smrek", vek=60,
                                                     horna_vyska="abc")))
    rows.append((None, dict(porast="170", drevina="Buk", tabulka="fichte-bayern", vek=60,
                            stredna_vyska=20.0)))
    # A stand without a polygon: assessed, without an area.
    rows.append((None, dict(porast="171", drevina="Smrek", vek=60, stredna_vyska=20.0,
                            zakmenenie=0.9)))
    return rows


def fields():
    out = QgsFields()
    for name, kind in FIELDS:
        out.append(QgsField(name, kind))
    return out


def write_stands(path, rows=None):
    """Writes the stands as a GeoPackage layer; returns the layer read back."""
    rows = stand_rows() if rows is None else rows
    layer = QgsVectorLayer("Polygon?crs=EPSG:5514", "porasty", "memory")
    layer.dataProvider().addAttributes(list(fields()))
    layer.updateFields()
    features = []
    for ring, attributes in rows:
        f = QgsFeature(layer.fields())
        if ring is not None:
            f.setGeometry(QgsGeometry.fromPolygonXY([[QgsPointXY(x, y) for x, y in ring]]))
        f.setAttributes([attributes.get(name) for name, _ in FIELDS])
        features.append(f)
    layer.dataProvider().addFeatures(features)
    options = QgsVectorFileWriter.SaveVectorOptions()
    options.driverName = "GPKG"
    options.layerName = "porasty"
    error = QgsVectorFileWriter.writeAsVectorFormatV3(
        layer, str(path), layer.transformContext(), options)
    assert error[0] == QgsVectorFileWriter.NoError, error
    written = QgsVectorLayer(f"{path}|layername=porasty", "porasty", "ogr")
    assert written.isValid() and written.crs() == QgsCoordinateReferenceSystem("EPSG:5514")
    assert QgsWkbTypes.geometryType(written.wkbType()) == QgsWkbTypes.PolygonGeometry
    return written
