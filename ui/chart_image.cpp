/*
 * Renders a chart through a caller's paint function into a PNG or SVG and hands the bytes to
 * WriteFileSafely. Both formats share one preparation of the painter and one logical area, so the
 * paint function needs no knowledge of the format. The SVG takes a detour through memory, where
 * its font families are extended before anything reaches the file.
 */
#include "ui/chart_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "report/report_files.h"

namespace vovazed::ui {

namespace {

constexpr int kPngScale = 2;

void Prepare(QPainter& painter, const QSize& size, const QColor& background) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(), size), background);
}

}  // namespace

// Works on the SVG as text: font-family="Arial" becomes font-family="Arial, DejaVu Sans,
// Liberation Sans, ...". The %1 is filled in first, then \1 stands for the family found. A second
// pass would append the list again, so call it once for a picture.
QByteArray WithSansSerifFallback(const QByteArray& svg) {
    // A viewer without the family the program drew with falls back to its default, often a
    // serif face: the families every desktop and browser has follow, then the generic one.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString text = QString::fromUtf8(svg);
    text.replace(family,
                 QStringLiteral("font-family=\"\\1, %1\"").arg(QLatin1String(kSansSerifFallback)));
    return text.toUtf8();
}

SaveFileQuestion ChartImageQuestion(ImageFormat format, const QString& suggestedName) {
    const bool png = format == ImageFormat::kPng;
    SaveFileQuestion question;
    question.caption =
        png ? QStringLiteral("Uložiť graf ako PNG") : QStringLiteral("Uložiť graf ako SVG");
    question.filters = {png ? QStringLiteral("Obrázok PNG (*.png)")
                            : QStringLiteral("Obrázok SVG (*.svg)")};
    question.suffix = png ? QStringLiteral("png") : QStringLiteral("svg");
    question.suggestedName = suggestedName;
    return question;
}

void SaveChartImage(const QString& path, ImageFormat format, const QSize& size,
                    const QString& title, const QColor& background, int dotsPerInch,
                    const std::function<void(QPainter&)>& paint) {
    // The returned text tells how the writing went: empty for success, otherwise the reason it
    // failed.
    WriteFileSafely(path, [&](QIODevice& file) -> QString {
        if (format == ImageFormat::kPng) {
            QImage image(size * kPngScale, QImage::Format_ARGB32);
            // Keeps the painter's coordinates in logical units: a size of 900 by 600 is drawn as
            // such onto 1800 by 1200 pixels.
            image.setDevicePixelRatio(kPngScale);
            image.fill(background);
            QPainter painter(&image);
            Prepare(painter, size, background);
            paint(painter);
            painter.end();
            // At 96 dots per inch this is 96 * 2 / 0.0254, rounded to 7559 dots per metre. It is
            // set only after painting, because an image's resolution also scales text sized in
            // points.
            const int dotsPerMeter = qRound(dotsPerInch * kPngScale / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            return image.save(&file, "PNG") ? QString()
                                            : QStringLiteral("obrázok PNG sa nedá uložiť");
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(dotsPerInch);
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) return QStringLiteral("obrázok SVG sa nedá začať");
        Prepare(painter, size, background);
        paint(painter);
        // The generator writes out the document when painting ends, so the buffer must not be read
        // before this.
        if (!painter.end()) return QStringLiteral("obrázok SVG sa nedá dokončiť");
        const QByteArray text = WithSansSerifFallback(buffer.data());
        // A short write counts as a failure too, not only an error of -1.
        return file.write(text) == text.size() ? QString()
                                               : QStringLiteral("obrázok SVG sa nedá zapísať");
    });
}

}  // namespace vovazed::ui
