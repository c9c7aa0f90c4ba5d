// Button glyphs drawn on a 16 x 16 grid in the button text's colour of each state, so that
// they follow the palette and grey out with a disabled button.
#pragma once

#include <QIcon>
#include <QPolygonF>

#include <functional>

class QPainter;
class QPalette;

namespace vovazed::ui {

// `draw` paints with a 2-pixel pen of the state's colour.
QIcon GlyphIcon(const std::function<void(QPainter&)>& draw, const QPalette& palette);

// Fills a closed shape in the pen's colour.
void Fill(QPainter& p, const QPolygonF& shape);
QPolygonF Bar(qreal x, qreal y, qreal w, qreal h);

// The glyphs of the result dialog's report buttons: a rising curve over axes, a table with
// an arrow out of it, a printer.
void DrawChartGlyph(QPainter& p);
void DrawExportGlyph(QPainter& p);
void DrawPrintGlyph(QPainter& p);

}  // namespace vovazed::ui
