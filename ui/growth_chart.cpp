/*
 * Turns the computed grid into chart panels and lays them out in a window that fits the screen.
 * The constructor builds one box per panel, holding a chart view and a legend of labels, and calls
 * FitInto last, because the choice of one or two columns and the window size are measured from the
 * finished boxes and layout. views_, legends_ and panels_ are filled together, so one index means
 * the same panel in all three. Chart and legend agree on colours because both ask LineColour with
 * the line's index. Saving paints the same chart area that the window shows, below a heading.
 */
#include "ui/growth_chart.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

#include "report/report_files.h"
#include "series/series_report.h"
#include "ui/chart_image.h"
#include "ui/settings.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"

namespace vovazed::ui {

namespace {

// Distinct colours for up to seven lines of a panel (the volumes have seven).
constexpr std::array<QRgb, 7> kLineColours = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e,
                                              0x9467bd, 0x8c564b, 0x17becf};

// As many decimals as the axis' tick interval has, at most three.
QString TickLabelFormat(const QValueAxis& axis) {
    // Five ticks from 0 to 2 give an interval of 0.5, which becomes whole after one multiplication
    // by ten, hence "%.1f"; 0.25 needs two. The tolerance absorbs binary rounding, and an interval
    // such as 1/3 stops at three decimals.
    const double interval = (axis.max() - axis.min()) / std::max(1, axis.tickCount() - 1);
    int decimals = 0;
    for (double scaled = interval; decimals < 3; ++decimals, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) break;
    return QStringLiteral("%.%1f").arg(decimals);
}

// Also bears on the number of columns, since FitInto measures the boxes by their minimum sizes.
constexpr int kPanelMinimumWidth = 380;

QFont HeadingFont(QFont font) {
    font.setBold(true);
    return font;
}

QColor LineColour(std::size_t line) {
    // An eighth line would start again with the first colour. The constants have no alpha byte,
    // which QColor ignores when built from a QRgb, so the lines are opaque.
    return QColor(kLineColours[line % kLineColours.size()]);
}

// The name of a line in the legend.
QString LineName(const ChartLine& line) {
    QString name = Text(line.label);
    if (line.segments.empty()) name += QStringLiteral(" (bez údajov)");
    return name;
}

// Tall enough that the value axis' title fits along the plot area beside the chart's title,
// the age axis and the margins.
int PanelMinimumHeight(const QChart& chart) {
    // The title of a vertical axis is written sideways, so its text width counts as height here.
    int title = 0;
    for (const QAbstractAxis* axis : chart.axes(Qt::Vertical))
        title =
            std::max(title, QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()));
    const int around =
        QFontMetrics(chart.titleFont()).height() + 3 * QFontMetrics(chart.font()).height() + 70;
    // A title 200 pixels long with 130 around it gives 354; short titles fall back to 240.
    return std::max(240, title + around + 24);
}

// The panel's legend as labels that are never cut: a line of the curve's colour and its name,
// two entries to a row.
QWidget* MakeLegend(const ChartPanel& panel, std::vector<QLabel*>& entries) {
    auto* legend = new QWidget;
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // A single line needs no second column, which would only squeeze its name.
    const int columns = panel.lines.size() > 1 ? 2 : 1;
    const int height = legend->fontMetrics().height();
    for (std::size_t i = 0; i < panel.lines.size(); ++i) {
        QPixmap swatch(24, height);
        swatch.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label.
            QPainter painter(&swatch);
            QPen pen(LineColour(i));
            pen.setWidthF(3);
            painter.setPen(pen);
            painter.drawLine(QPointF(2, height / 2.0), QPointF(22, height / 2.0));
        }
        auto* sample = new QLabel;
        sample->setPixmap(swatch);
        auto* name = new QLabel(LineName(panel.lines[i]));
        name->setObjectName(QStringLiteral("legendEntry"));
        // Keeps the layout from squeezing the name. A long name therefore widens the whole box,
        // and with it the width FitInto demands for two columns.
        name->setMinimumWidth(name->sizeHint().width());
        const int row = static_cast<int>(i) / columns;
        // Each entry takes two grid columns, sample and name: with two entries to a row, entry 3
        // lands in row 1, columns 2 and 3.
        const int column = 2 * (static_cast<int>(i) % columns);
        grid->addWidget(sample, row, column);
        grid->addWidget(name, row, column + 1);
        entries.push_back(name);
    }
    // Only the name columns stretch, so each sample stays next to its name.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(2 * c + 1, 1);
    return legend;
}

}  // namespace

// The chart is returned without a parent; the dialog hands it to a QChartView, and any other
// caller has to take care of it likewise.
QChart* MakePanelChart(const ChartPanel& panel, double firstAge, double lastAge) {
    auto* chart = new QChart;
    chart->setTitle(Text(TextOf(panel.group).title));
    // Numbers as the user's locale writes them, but without group separators: "1,500" would
    // read as a decimal under a decimal comma.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(locale);
    chart->setLocalizeNumbers(true);
    chart->legend()->setVisible(false);

    auto* ageAxis = new QValueAxis;
    ageAxis->setTitleText(QString::fromStdString(WithUnit(FieldCaption(kVEK), kVEK)));
    ageAxis->setLabelFormat(QStringLiteral("%.0f"));
    // A single age has no width to draw: 20 to 20 becomes 15 to 25, with the point in the middle.
    if (lastAge <= firstAge) {
        firstAge -= 5;
        lastAge += 5;
    }
    ageAxis->setRange(firstAge, lastAge);
    ageAxis->setTickType(QValueAxis::TicksDynamic);
    ageAxis->setTickAnchor(0);  // ticks at round ages
    // Always a multiple of five, growing with the span so that labels do not crowd: 50 years give
    // a tick every 5, 51 to 100 years every 10. Being whole, it suits the "%.0f" labels.
    ageAxis->setTickInterval(5 * std::ceil((lastAge - firstAge) / 50));
    chart->addAxis(ageAxis, Qt::AlignBottom);

    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(Text(TextOf(panel.group).axis));
    double top = 0;
    for (const ChartLine& line : panel.lines)
        for (const ChartSegment& segment : line.segments)
            for (const ChartPoint& point : segment) top = std::max(top, point.value);
    // Leaves 5 % of room above the highest point. Without values, or with zeros only, the axis
    // runs from 0 to 1, as an empty range could not be drawn.
    valueAxis->setRange(0, top > 0 ? top * 1.05 : 1);
    // Changes both the range and the tick count, so the label format has to be worked out after
    // it.
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(TickLabelFormat(*valueAxis));
    chart->addAxis(valueAxis, Qt::AlignLeft);

    for (std::size_t i = 0; i < panel.lines.size(); ++i) {
        const ChartLine& line = panel.lines[i];
        QPen pen(LineColour(i));
        pen.setWidthF(2);
        const QString name = LineName(line);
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
            // A series must belong to the chart before an axis can be attached; the axes were
            // added above for the same reason.
            chart->addSeries(series);
            series->attachAxis(ageAxis);
            series->attachAxis(valueAxis);
        }
    }
    return chart;
}

// The heading is made once, with the decimal mark of the locale at that time, and then serves the
// title bar, the label and saved pictures. The request and the grid are used only during
// construction; the prompts are kept as a copy for later saves.
GrowthChartDialog::GrowthChartDialog(const RunRequest& request, const SeriesGrid& grid,
                                     const ReportPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      heading_(QString::fromStdString(SeriesHeadingLine(request, DecimalMarkOf(QLocale())))),
      suggestedName_(SuggestedFileName(request)),
      prompts_(prompts) {
    setWindowTitle(QStringLiteral("Graf – %1").arg(heading_));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* headingLabel = new QLabel(heading_);
    headingLabel->setFont(HeadingFont(headingLabel->font()));
    layout->addWidget(headingLabel);

    scroll_ = new QScrollArea;
    // Lets the chart area grow with the window; below its minimum size the scroll bars take over.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    chartArea_ = new QWidget;
    const int rows = ComputedRows(request);
    const std::vector<ChartPanel> panels =
        BuildChartPanels(grid, rows, VisibleColumns(request.characteristics));
    const double firstAge = request.startAge;
    // Rows are five years apart: ten rows from age 20 end at 65. With no rows the last age equals
    // the first, which MakePanelChart widens.
    const double lastAge = request.startAge + 5.0 * std::max(0, rows - 1);
    for (const ChartPanel& panel : panels) {
        auto* box = new QWidget;
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 6);
        boxLayout->setSpacing(2);
        QChart* chart = MakePanelChart(panel, firstAge, lastAge);
        auto* view = new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(kPanelMinimumWidth, PanelMinimumHeight(*chart));
        boxLayout->addWidget(view, 1);
        std::vector<QLabel*> entries;
        boxLayout->addWidget(MakeLegend(panel, entries));
        views_.push_back(view);
        legends_.push_back(std::move(entries));
        panels_.push_back(box);
    }
    // This layout is not a grid, which is how ArrangePanels sees that there is nothing to arrange.
    if (panels.empty()) {
        auto* emptyLayout = new QVBoxLayout(chartArea_);
        emptyLayout->addWidget(new QLabel(QStringLiteral("Nie je zvolená žiadna charakteristika.")),
                               0, Qt::AlignCenter);
    } else {
        // Stays empty for now; the boxes are put in by ArrangePanels, called from FitInto.
        auto* grid = new QGridLayout(chartArea_);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    scroll_->setWidget(chartArea_);
    layout->addWidget(scroll_, 1);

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

    // The dialog has not been shown yet, so the parent tells which screen it will appear on.
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget() : this;
    QScreen* screen =
        anchor->screen() != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    FitInto(screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
}

// May run again for another column count, so the boxes are first taken out of the grid and then
// placed anew. With five panels in two columns the last one sits in row 2 and spans both.
void GrowthChartDialog::ArrangePanels(int columns) {
    columns_ = columns;
    auto* grid = qobject_cast<QGridLayout*>(chartArea_->layout());
    if (grid == nullptr) return;
    for (QWidget* panel : panels_) grid->removeWidget(panel);
    const int count = static_cast<int>(panels_.size());
    for (int i = 0; i < count; ++i) {
        // An odd last panel takes the whole width.
        const bool wide = columns > 1 && count % 2 == 1 && i == count - 1;
        grid->addWidget(panels_[static_cast<std::size_t>(i)], i / columns, i % columns, 1,
                        wide ? columns : 1);
    }
    // Both columns are set each time, so that a second column left over from an earlier
    // arrangement takes no space.
    for (int c = 0; c < 2; ++c) grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void GrowthChartDialog::FitInto(const QRect& available) {
    // Room for the window's frame and title bar, which the client size does not include.
    const QMargins frame = FrameMargins(*this);
    const QSize room = available.size().shrunkBy(frame);
    QSize panelMinimum(0, 0);
    // The largest minimum among the boxes, by width and height separately, stands for every panel.
    for (QWidget* panel : panels_) panelMinimum = panelMinimum.expandedTo(panel->minimumSizeHint());
    const QSize panelPreferred = panelMinimum.expandedTo(QSize(480, 340));

    QLayout* outer = layout();
    const QMargins margins = outer->contentsMargins();
    const int spacing =
        chartArea_->layout() != nullptr ? std::max(0, chartArea_->layout()->spacing()) : 0;
    // Room for the vertical scroll bar is always set aside, so its appearance cannot push the
    // second column out of view.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    const int chromeWidth = margins.left() + margins.right() + scrollBar;
    // With panels at least 380 wide, a chrome of 40 and a spacing of 6, two columns need 806
    // pixels.
    const bool twoFit =
        panels_.size() > 1 && chromeWidth + 2 * panelMinimum.width() + spacing <= room.width();
    // Sets columns_, which the sizes below are computed from.
    ArrangePanels(twoFit ? 2 : 1);

    const int count = static_cast<int>(panels_.size());
    // Rounds up: five panels in two columns make three rows.
    const int panelRows = (count + columns_ - 1) / columns_;
    // Everything around the scrolling panels: heading, buttons, margins.
    const int chromeHeight = outer->sizeHint().height() - scroll_->sizeHint().height();
    const QSize content(columns_ * panelPreferred.width() + (columns_ - 1) * spacing,
                        panelRows * panelPreferred.height() + std::max(0, panelRows - 1) * spacing);
    const QSize wanted = QSize(content.width() + chromeWidth, content.height() + chromeHeight)
                             .expandedTo(outer->minimumSize())
                             .expandedTo(QSize(520, 360));

    // Capped by the room, so that on a small screen the minimum does not force the window beyond
    // it.
    setMinimumSize(outer->minimumSize().boundedTo(room));
    RestoreWindowPlace(QStringLiteral("chart"), *this, wanted, available);
}

void GrowthChartDialog::done(int result) {
    // QDialog ends accept and reject alike through done(), so the place is stored whichever way
    // the window closes, and before the base class hides it.
    SaveWindowPlace(QStringLiteral("chart"), *this);
    QDialog::done(result);
}

void GrowthChartDialog::SaveImage(const QString& path, ImageFormat format) const {
    // The size of the whole chart area, not of the visible part: panels scrolled out of sight are
    // in the picture too, arranged in the columns the window has now.
    const QSize area = chartArea_->size();
    const QFont headingFont = HeadingFont(font());
    // A strip twice the text's height, in which the heading is centred vertically; the panels are
    // painted below it.
    const int band = QFontMetrics(headingFont).height() * 2;
    const QSize size(area.width(), area.height() + band);
    const QPalette colours = chartArea_->palette();
    SaveChartImage(path, format, size, windowTitle(), colours.color(QPalette::Window),
                   chartArea_->logicalDpiX(), [&](QPainter& painter) {
                       painter.setFont(headingFont);
                       painter.setPen(colours.color(QPalette::WindowText));
                       painter.drawText(QRect(8, 0, size.width() - 16, band),
                                        Qt::AlignLeft | Qt::AlignVCenter, heading_);
                       chartArea_->render(&painter, QPoint(0, band));
                   });
}

void GrowthChartDialog::SaveClicked(ImageFormat format) {
    RunReportAction(prompts_, this, [&] {
        const std::optional<SaveFileAnswer> answer =
            prompts_.askSaveFile(this, ChartImageQuestion(format, suggestedName_));
        // No answer means the question was cancelled, and nothing is written.
        if (!answer) return;
        // Created after the question, so the wait cursor covers the writing only; it lasts to the
        // end of the block, even if SaveImage throws.
        const WaitCursor wait;
        SaveImage(answer->path, format);
    });
}

}  // namespace vovazed::ui
