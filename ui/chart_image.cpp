#include "ui/chart_image.h"

#include <QImage>
#include <QPainter>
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
    WriteFileSafely(path, [&](QIODevice& file) -> QString {
        if (format == ImageFormat::kPng) {
            QImage image(size * kPngScale, QImage::Format_ARGB32);
            image.setDevicePixelRatio(kPngScale);
            image.fill(background);
            QPainter painter(&image);
            Prepare(painter, size, background);
            paint(painter);
            painter.end();
            const int dotsPerMeter = qRound(dotsPerInch * kPngScale / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            return image.save(&file, "PNG") ? QString()
                                            : QStringLiteral("obrázok PNG sa nedá uložiť");
        }
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(dotsPerInch);
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) return QStringLiteral("obrázok SVG sa nedá začať");
        Prepare(painter, size, background);
        paint(painter);
        return painter.end() ? QString() : QStringLiteral("obrázok SVG sa nedá dokončiť");
    });
}

}  // namespace vovazed::ui
