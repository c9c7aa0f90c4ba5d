#!/usr/bin/python3
"""Times the QGIS algorithm vovazed:assess on a GeoPackage of many stand polygons in
EPSG:5514 against `vovazed-ider-cli assess --input` on the same rows (with the areas the
algorithm measured) written as a CSV file; one run each.

    PYTHONPATH=build/python QT_QPA_PLATFORM=offscreen \\
        bench/qgis_assess.py build/cli/vovazed-ider-cli [stands]

Stands of the built-in species (spruce, birch, poplar, black locust, Douglas fir) in a grid of
polygons, heights from the tables, stocking estimated, stands of one to three species rows
sharing their polygon. Prints the wall times; QGIS's start-up is counted apart."""

import csv
import math
import os
import subprocess
import sys
import time

start = time.perf_counter()
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "qgis"))
import headless  # noqa: E402

scratch = headless.scratch_home("vovazed-qgis-bench-")
APP, PROVIDER = headless.start()
started = time.perf_counter() - start

import processing  # noqa: E402
import vovazed_ider as vi  # noqa: E402
from qgis.core import (  # noqa: E402
    QgsFeature,
    QgsField,
    QgsGeometry,
    QgsRectangle,
    QgsVectorFileWriter,
    QgsVectorLayer,
)
from qgis.PyQt.QtCore import QVariant  # noqa: E402

cli = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
SPECIES = ["Smrek", "Breza", "Topoľ", "Agát", "Duglaska"]
names = ["porast", "drevina", "vek", "stredna_vyska", "zakmenenie", "zastupenie"]

# The rows: stands of one to three species, every species row a feature of its stand's cell.
rows, cells = [], []
stand = 0
while len(rows) < count:
    k = 1 + stand % 3
    for s in range(min(k, count - len(rows))):
        species = SPECIES[(stand + s) % len(SPECIES)]
        info = next(x for x in vi.species() if x["name"] == species)
        age = 20 + (stand * 7 + s * 13) % 130
        site_index = info["site_index_min"] + (info["site_index_max"] - info["site_index_min"]) \
            * (0.5 + 0.45 * math.sin(stand * 0.37 + s))
        height = round(float(vi.height(species, site_index, age)), 1)
        rows.append([f"{stand}", species, age, height, round(0.6 + (stand % 9) * 0.05, 2),
                     round(100 / k, 1)])
        cells.append(stand)
    stand += 1

layer = QgsVectorLayer("Polygon?crs=EPSG:5514", "porasty", "memory")
kinds = [QVariant.String, QVariant.String, QVariant.Int, QVariant.Double, QVariant.Double,
         QVariant.Double]
layer.dataProvider().addAttributes([QgsField(n, t) for n, t in zip(names, kinds)])
layer.updateFields()
side = math.ceil(math.sqrt(stand))
features = []
for row, c in zip(rows, cells):
    x, y = -420000 + (c % side) * 250.0, -1230000 + (c // side) * 200.0
    f = QgsFeature(layer.fields())
    f.setGeometry(QgsGeometry.fromRect(QgsRectangle(x, y, x + 250.0, y + 200.0)))
    f.setAttributes(row)
    features.append(f)
layer.dataProvider().addFeatures(features)
source = os.path.join(scratch, "porasty.gpkg")
options = QgsVectorFileWriter.SaveVectorOptions()
options.driverName = "GPKG"
QgsVectorFileWriter.writeAsVectorFormatV3(layer, source, layer.transformContext(), options)

target = os.path.join(scratch, "posudenie.gpkg")
t0 = time.perf_counter()
processing.run("vovazed:assess", {"INPUT": source, "OUTPUT": target})
plugin = time.perf_counter() - t0
# The floor of reading and writing the features in QGIS: a native algorithm adding a field.
t0 = time.perf_counter()
processing.run("native:addfieldtoattributestable", {
    "INPUT": source, "FIELD_NAME": "x", "FIELD_TYPE": 1, "FIELD_LENGTH": 10,
    "OUTPUT": os.path.join(scratch, "floor.gpkg")})
floor = time.perf_counter() - t0

out = QgsVectorLayer(target, "out", "ogr")
areas = [f["area"] for f in out.getFeatures()]
errors = sum(1 for f in out.getFeatures() if f["error"])
inventory = os.path.join(scratch, "porasty.csv")
with open(inventory, "w", encoding="utf-8", newline="") as f:
    writer = csv.writer(f, delimiter=";", lineterminator="\n")
    writer.writerow(names + ["vymera"])
    for row, area in zip(rows, areas):
        writer.writerow([*row, repr(area)])
t0 = time.perf_counter()
subprocess.run([cli, "assess", "--input", inventory, "--output",
                os.path.join(scratch, "posudenie.csv")], check=True, capture_output=True)
command = time.perf_counter() - t0

print(f"{count} stand rows in {stand} polygons ({errors} with an error)")
print(f"QGIS and Processing start-up: {started:.2f} s")
print(f"vovazed:assess (GeoPackage in and out, areas measured): {plugin:.2f} s")
print(f"native:addfieldtoattributestable (GeoPackage in and out): {floor:.2f} s")
print(f"assess --input (CSV in and out): {command:.2f} s")
headless.end(0)
