#include "ui/growth_chart.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

#include "series/series_report.h"
#include "ui/report_files.h"
#include "ui/wait_cursor.h"

namespace vovazed::ui {

namespace {

// Distinct colours for up to seven lines of a panel (the volumes have seven).
constexpr std::array<QRgb, 7> kLineColours = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e,
                                              0x9467bd, 0x8c564b, 0x17becf};

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// As many decimals as the axis' tick interval has, at most three.
QString TickLabelFormat(const QValueAxis& axis) {
    const double interval = (axis.max() - axis.min()) / std::max(1, axis.tickCount() - 1);
    int decimals = 0;
    for (double scaled = interval; decimals < 3; ++decimals, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) break;
    return QStringLiteral("%.%1f").arg(decimals);
}

}  // namespace

QChart* MakePanelChart(const ChartPanel& panel, double firstAge, double lastAge) {
    auto* chart = new QChart;
    chart->setTitle(Text(TextOf(panel.group).title));
    // Numbers as the user's locale writes them, but without group separators: "1,500" would
    // read as a decimal under a decimal comma.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(locale);
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* ageAxis = new QValueAxis;
    ageAxis->setTitleText(QStringLiteral("vek [roky]"));
    ageAxis->setLabelFormat(QStringLiteral("%.0f"));
    if (lastAge <= firstAge) {
        firstAge -= 5;
        lastAge += 5;
    }
    ageAxis->setRange(firstAge, lastAge);
    ageAxis->setTickType(QValueAxis::TicksDynamic);
    ageAxis->setTickAnchor(0);  // ticks at round ages
    ageAxis->setTickInterval(5 * std::ceil((lastAge - firstAge) / 50));
    chart->addAxis(ageAxis, Qt::AlignBottom);

    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(Text(TextOf(panel.group).axis));
    double top = 0;
    for (const ChartLine& line : panel.lines)
        for (const ChartSegment& segment : line.segments)
            for (const ChartPoint& point : segment) top = std::max(top, point.value);
    valueAxis->setRange(0, top > 0 ? top * 1.05 : 1);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(TickLabelFormat(*valueAxis));
    chart->addAxis(valueAxis, Qt::AlignLeft);

    for (std::size_t i = 0; i < panel.lines.size(); ++i) {
        const ChartLine& line = panel.lines[i];
        QPen pen(QColor(kLineColours[i % kLineColours.size()]));
        pen.setWidthF(2);
        QString name = Text(line.label);
        if (line.segments.empty()) name += QStringLiteral(" (bez údajov)");
        // An empty line still gets one series, for its legend entry.
        const std::size_t seriesCount = std::max<std::size_t>(1, line.segments.size());
        for (std::size_t s = 0; s < seriesCount; ++s) {
            auto* series = new QLineSeries;
            series->setName(name);
            series->setPen(pen);
            if (s < line.segments.size()) {
                for (const ChartPoint& point : line.segments[s])
                    series->append(point.age, point.value);
                // A lone value between two gaps would otherwise not show at all.
                series->setPointsVisible(line.segments[s].size() == 1);
            }
            chart->addSeries(series);
            series->attachAxis(ageAxis);
            series->attachAxis(valueAxis);
            if (s > 0)
                for (QLegendMarker* marker : chart->legend()->markers(series))
                    marker->setVisible(false);
        }
    }
    return chart;
}

GrowthChartDialog::GrowthChartDialog(const RunRequest& request, const SeriesGrid& grid,
                                     const ReportPrompts& prompts, QWidget* parent)
    : QDialog(parent), suggestedName_(SuggestedFileName(request)), prompts_(prompts) {
    const QString heading =
        QString::fromStdString(SeriesHeadingLine(request, DecimalMarkOf(QLocale())));
    setWindowTitle(QStringLiteral("Graf – %1").arg(heading));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    auto* headingLabel = new QLabel(heading);
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    layout->addWidget(headingLabel);

    chartArea_ = new QWidget;
    auto* panelsLayout = new QGridLayout(chartArea_);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    const int rows = ComputedRows(request);
    const std::vector<ChartPanel> panels =
        BuildChartPanels(grid, rows, VisibleColumns(request.characteristics));
    const double firstAge = request.startAge;
    const double lastAge = request.startAge + 5.0 * std::max(0, rows - 1);
    const int panelCount = static_cast<int>(panels.size());
    for (int i = 0; i < panelCount; ++i) {
        auto* view = new QChartView(MakePanelChart(panels[i], firstAge, lastAge));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(360, 260);
        // Two panels side by side; an odd last one takes the whole width.
        const bool wide = panelCount > 1 && panelCount % 2 == 1 && i == panelCount - 1;
        panelsLayout->addWidget(view, i / 2, panelCount == 1 ? 0 : i % 2, 1, wide ? 2 : 1);
        views_.push_back(view);
    }
    if (panels.empty())
        panelsLayout->addWidget(
            new QLabel(QStringLiteral("Nie je zvolená žiadna charakteristika.")), 0, 0,
            Qt::AlignCenter);
    layout->addWidget(chartArea_, 1);

    auto* buttons = new QHBoxLayout;
    savePng_ = new QPushButton(QStringLiteral("Uložiť ako PNG ..."));
    saveSvg_ = new QPushButton(QStringLiteral("Uložiť ako SVG ..."));
    auto* close = new QPushButton(QStringLiteral("Zavrieť"));
    savePng_->setEnabled(!panels.empty());
    saveSvg_->setEnabled(!panels.empty());
    buttons->addWidget(savePng_);
    buttons->addWidget(saveSvg_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(savePng_, &QPushButton::clicked, this, [this] { SaveClicked(ImageFormat::kPng); });
    connect(saveSvg_, &QPushButton::clicked, this, [this] { SaveClicked(ImageFormat::kSvg); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(panelCount > 1 ? 1000 : 720, panelCount > 2 ? 760 : 480);
}

void GrowthChartDialog::SaveImage(const QString& path, ImageFormat format) const {
    const QSize size = chartArea_->size();
    WriteFileSafely(path, [&](QIODevice& file) -> QString {
        if (format == ImageFormat::kPng) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            chartArea_->render(&painter);
            painter.end();
            return image.save(&file, "PNG") ? QString()
                                            : QStringLiteral("obrázok PNG sa nedá uložiť");
        }
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (!painter.begin(&svg)) return QStringLiteral("obrázok SVG sa nedá začať");
        chartArea_->render(&painter);
        return painter.end() ? QString() : QStringLiteral("obrázok SVG sa nedá dokončiť");
    });
}

void GrowthChartDialog::SaveClicked(ImageFormat format) {
    RunReportAction(prompts_, this, [&] {
        const bool png = format == ImageFormat::kPng;
        SaveFileQuestion question;
        question.caption =
            png ? QStringLiteral("Uložiť graf ako PNG") : QStringLiteral("Uložiť graf ako SVG");
        question.filters = {png ? QStringLiteral("Obrázok PNG (*.png)")
                                : QStringLiteral("Obrázok SVG (*.svg)")};
        question.suffix = png ? QStringLiteral("png") : QStringLiteral("svg");
        question.suggestedName = suggestedName_;
        const std::optional<SaveFileAnswer> answer = prompts_.askSaveFile(this, question);
        if (!answer) return;
        const WaitCursor wait;
        SaveImage(answer->path, format);
    });
}

}  // namespace vovazed::ui
