"""Writes vovazed_ider_qgis/styles/bonita.qml, the style of vovazed:assess's output: stands
graduated by site index class over every class the species catalogue offers, a legend of
"Bonita N", and apart the stands assessed on a yield table (whose classes are of another
system) and those without a site index.

    PYTHONPATH=build/python QT_QPA_PLATFORM=offscreen python3 qgis/make_style.py
"""

import os
import sys

import headless

scratch = headless.scratch_home("vovazed-style-")
os.environ["QT_HASH_SEED"] = "0"  # the XML's attributes in the same order at every run
APP, PROVIDER = headless.start()

import vovazed_ider as vi  # noqa: E402
from qgis.core import (  # noqa: E402
    QgsFillSymbol,
    QgsGraduatedSymbolRenderer,
    QgsMapLayer,
    QgsRendererRange,
    QgsVectorLayer,
)
from qgis.PyQt.QtGui import QColor  # noqa: E402

TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vovazed_ider_qgis", "styles",
                      "bonita.qml")
# A yield table's class and no class at all stand apart from the site index classes.
EXPRESSION = ('CASE WHEN "site_index_class" IS NULL THEN -1 '
              "WHEN \"yield_table\" IS NOT NULL AND \"yield_table\" <> '' THEN -2 "
              'ELSE "site_index_class" END')
# From poor sites (pale yellow) to rich ones (dark green).
RAMP = [(255, 255, 204), (217, 240, 163), (173, 221, 142), (120, 198, 121), (65, 171, 93),
        (35, 132, 67), (0, 90, 50), (0, 60, 30)]


def colour(t):
    x = t * (len(RAMP) - 1)
    i = min(int(x), len(RAMP) - 2)
    a, b = RAMP[i], RAMP[i + 1]
    f = x - i
    return QColor(*(round(a[k] + (b[k] - a[k]) * f) for k in range(3)))


def fill(color, style="solid"):
    return QgsFillSymbol.createSimple({"color": color.name(), "style": style,
                                       "outline_color": "#4d4d4d", "outline_width": "0.2"})


def main():
    classes = sorted({c for s in vi.species() for c in s["site_index_classes"]})
    ranges = []
    for i, c in enumerate(classes):
        ranges.append(QgsRendererRange(c - 1, c + 1, fill(colour(i / (len(classes) - 1))),
                                       f"Bonita {c}"))
    ranges.append(QgsRendererRange(-2.5, -1.5, fill(QColor("#9ecae1")),
                                   "tabuľková bonita (iná stupnica)"))
    ranges.append(QgsRendererRange(-1.5, -0.5, fill(QColor("#d9d9d9")), "bez bonity (chyba)"))
    renderer = QgsGraduatedSymbolRenderer(EXPRESSION, ranges)
    layer = QgsVectorLayer("Polygon?field=site_index_class:double&field=yield_table:string",
                           "bonita", "memory")
    layer.setRenderer(renderer)
    message, ok = layer.saveNamedStyle(TARGET, QgsMapLayer.Symbology)
    if not ok:
        sys.exit(message)
    print(f"{TARGET}: {len(classes)} classes, {classes[0]} to {classes[-1]}")
    headless.end(0)


if __name__ == "__main__":
    main()
