/*
 * Paints button icons in code: GlyphIcon runs one drawing function twice, once per state colour,
 * and joins both pixmaps in a QIcon. The drawing functions name no colour but take it from the
 * painter's pen, which is how one function serves both states.
 */
#include "ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace vovazed::ui {

namespace {

QPixmap GlyphPixmap(const std::function<void(QPainter&)>& draw, const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    draw(p);
    return pixmap;
}

}  // namespace

// The colours are read once, so a changed palette needs a new icon.
QIcon GlyphIcon(const std::function<void(QPainter&)>& draw, const QPalette& palette) {
    QIcon icon;
    icon.addPixmap(GlyphPixmap(draw, palette.color(QPalette::Active, QPalette::ButtonText)),
                   QIcon::Normal);
    icon.addPixmap(GlyphPixmap(draw, palette.color(QPalette::Disabled, QPalette::ButtonText)),
                   QIcon::Disabled);
    return icon;
}

void Fill(QPainter& p, const QPolygonF& shape) {
    QPainterPath path;
    path.addPolygon(shape);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

QPolygonF Bar(qreal x, qreal y, qreal w, qreal h) {
    return QPolygonF(QRectF(x, y, w, h));
}

void DrawChartGlyph(QPainter& p) {
    p.drawPolyline(QPolygonF({{2, 1}, {2, 14}, {15, 14}}));
    p.drawPolyline(QPolygonF({{4, 12}, {7, 8}, {10, 9}, {14, 3}}));
}

void DrawExportGlyph(QPainter& p) {
    QPen thin = p.pen();
    // A 1-pixel line centred on a half coordinate covers whole pixels: x = 1.5 fills column 1 and
    // stays sharp under antialiasing.
    thin.setWidthF(1);
    p.save();
    p.setPen(thin);
    p.drawRect(QRectF(1.5, 1.5, 9, 12));
    p.drawLine(QPointF(1.5, 5.5), QPointF(10.5, 5.5));
    p.drawLine(QPointF(1.5, 9.5), QPointF(10.5, 9.5));
    p.drawLine(QPointF(6, 1.5), QPointF(6, 13.5));
    // Brings back the 2-pixel pen for the arrow's shaft.
    p.restore();
    p.drawLine(QPointF(8, 11), QPointF(13, 11));
    Fill(p, {{16, 11}, {12, 7.5}, {12, 14.5}});
}

void DrawPrintGlyph(QPainter& p) {
    QPen thin = p.pen();
    thin.setWidthF(1);
    p.save();
    p.setPen(thin);
    p.drawRect(QRectF(4.5, 1.5, 7, 4));     // paper going in
    p.drawRect(QRectF(4.5, 10.5, 7, 4.5));  // the printed sheet
    p.restore();
    // Spans y 6 to 11 and so swallows the sheet's top edge at 10.5.
    Fill(p, Bar(1, 6, 14, 5));
}

}  // namespace vovazed::ui
