// A chart saved as a picture, the same way from every chart window: PNG at twice the
// resolution, SVG with the screen's text sizes, each written whole or not at all.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

#include "ui/report_prompts.h"

class QPainter;

namespace vovazed::ui {

enum class ImageFormat { kPng, kSvg };

// The families an SVG's text falls back to, the generic one last.
inline constexpr const char* kSansSerifFallback =
    "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";
// An SVG whose every font family is followed by those.
QByteArray WithSansSerifFallback(const QByteArray& svg);

// The save question of a chart picture: caption, filter and suffix of the format.
SaveFileQuestion ChartImageQuestion(ImageFormat format, const QString& suggestedName);

// Writes the picture `paint` draws over `background` on an area of `size` (device-independent
// pixels): a PNG at twice the resolution, marked so that a viewer shows it at the size of a
// screen of `dotsPerInch`; an SVG at that resolution, so that text sized in points keeps its
// size, titled `title`. Throws ReportFileError naming the file; an existing file is then
// left as it was.
void SaveChartImage(const QString& path, ImageFormat format, const QSize& size,
                    const QString& title, const QColor& background, int dotsPerInch,
                    const std::function<void(QPainter&)>& paint);

}  // namespace vovazed::ui
