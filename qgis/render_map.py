"""Renders the README's map, headless: the test stands (tests/qgis/stands.py) assessed by
vovazed:assess, drawn in the plugin's style with their stand names, and its legend.

    PYTHONPATH=build/python QT_QPA_PLATFORM=offscreen python3 qgis/render_map.py [PNG]

(default qgis/bonita-map.png)."""

import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "tests", "qgis")]
import headless  # noqa: E402

scratch = headless.scratch_home("vovazed-map-")
APP, PROVIDER = headless.start()

import processing  # noqa: E402
import stands  # noqa: E402
from qgis.core import (  # noqa: E402
    QgsLayoutExporter,
    QgsLayoutItemLegend,
    QgsLayoutItemMap,
    QgsLayoutPoint,
    QgsLayoutSize,
    QgsLegendStyle,
    QgsPalLayerSettings,
    QgsPrintLayout,
    QgsProject,
    QgsTextFormat,
    QgsUnitTypes,
    QgsVectorLayer,
    QgsVectorLayerSimpleLabeling,
)
from qgis.PyQt.QtCore import QSize, Qt  # noqa: E402
from qgis.PyQt.QtGui import QColor, QFont, QImage  # noqa: E402

stands.install_own_table()

target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "bonita-map.png")

layer = stands.write_stands(os.path.join(scratch, "porasty.gpkg"))
output = os.path.join(scratch, "posudenie.gpkg")
processing.run("vovazed:assess", {"INPUT": layer, "OUTPUT": output})
assessed = QgsVectorLayer(output, "Porasty podľa bonity", "ogr")  # styled from the file

text = QgsTextFormat()
text.setFont(QFont("Liberation Sans"))
text.setSize(7)
text.setColor(QColor("#202020"))
buffer = text.buffer()
buffer.setEnabled(True)
buffer.setSize(0.6)
labels = QgsPalLayerSettings()
labels.fieldName = "porast"
labels.setFormat(text)
assessed.setLabeling(QgsVectorLayerSimpleLabeling(labels))
assessed.setLabelsEnabled(True)
project = QgsProject.instance()
project.setCrs(assessed.crs())
project.addMapLayer(assessed)

extent = assessed.extent()
extent.scale(1.04)
map_width = 120.0
map_height = map_width * extent.height() / extent.width()
layout = QgsPrintLayout(project)
layout.initializeDefaults()
page = layout.pageCollection().page(0)
page.setPageSize(QgsLayoutSize(map_width + 84, max(map_height, 60) + 6,
                               QgsUnitTypes.LayoutMillimeters))
item = QgsLayoutItemMap(layout)
item.attemptMove(QgsLayoutPoint(3, 3, QgsUnitTypes.LayoutMillimeters))
item.attemptResize(QgsLayoutSize(map_width, map_height, QgsUnitTypes.LayoutMillimeters))
item.setLayers([assessed])
item.setExtent(extent)
layout.addLayoutItem(item)
legend = QgsLayoutItemLegend(layout)
legend.setTitle("Bonitný stupeň")
legend.setLinkedMap(item)
legend.setLegendFilterByMapEnabled(True)  # only the classes the map shows
legend.setSymbolHeight(3.2)
legend.setColumnCount(2)
legend.setSplitLayer(True)
legend.setEqualColumnWidth(False)
for style, size in ((QgsLegendStyle.Title, 10), (QgsLegendStyle.SymbolLabel, 7)):
    font = legend.style(style).font()
    font.setPointSizeF(size)
    legend.rstyle(style).setFont(font)
legend.attemptMove(QgsLayoutPoint(map_width + 6, 3, QgsUnitTypes.LayoutMillimeters))
layout.addLayoutItem(legend)
legend.model().rootGroup().findLayer(assessed).setCustomProperty("legend/title-style", "hidden")
legend.refresh()

# Rendered to an image of few colours (a small file for the README).
exporter = QgsLayoutExporter(layout)
image = exporter.renderPageToImage(0, QSize(), 110).convertToFormat(QImage.Format_ARGB32)
pointer = image.constBits()
pointer.setsize(image.sizeInBytes())
pixels = np.frombuffer(pointer, dtype=np.uint32)
colours, counts = np.unique(pixels, return_counts=True)
palette = [int(c) for c in colours[np.argsort(counts)[::-1][:256]]]  # the commonest, exact
small = image.convertToFormat(QImage.Format_Indexed8, palette, Qt.ThresholdDither)
ok = small.save(target, "PNG")
print(target if ok else f"{target}: could not be written")
headless.end(0 if ok else 1)
