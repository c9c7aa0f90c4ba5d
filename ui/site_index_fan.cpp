#include "ui/site_index_fan.h"
#include "ui/text.h"

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "words/labels.h"

namespace vovazed::ui {

namespace {

constexpr double kLastAge = 175;
// Room between the legend and the plot's edge, and between class labels.
constexpr qreal kLegendInset = 8;
// How much further a layout must go before it changes back, so that the chart never flips
// between two layouts.
constexpr qreal kSlack = 24;
constexpr QRgb kClassColour = 0x1f77b4;
constexpr QRgb kStandColour = 0xd62728;
constexpr qreal kStandMarker = 11;

QLineSeries* AddLine(QChart& chart, const ChartSegment& segment, const QPen& pen) {
    auto* series = new QLineSeries;
    series->setPen(pen);
    for (const ChartPoint& point : segment) series->append(point.age, point.value);
    // A lone value between two gaps would otherwise not show at all.
    series->setPointsVisible(segment.size() == 1);
    chart.addSeries(series);
    return series;
}

QPen ClassPen() {
    QPen pen{QColor(kClassColour)};
    pen.setWidthF(1.2);
    return pen;
}

QPen OwnCurvePen() {
    QPen pen{QColor(kStandColour)};
    pen.setWidthF(2);
    pen.setStyle(Qt::DashLine);
    return pen;
}

// The stand's own growth table: solid, over its dashed site-index curve.
QPen ProjectionPen() {
    QPen pen{QColor(kStandColour)};
    pen.setWidthF(3);
    return pen;
}

// The text broken after its commas into as few lines as fit `room`, for a rich-text title.
QString WrappedAtCommas(const QString& text, const QFontMetricsF& metrics, qreal room) {
    const QStringList parts = text.split(QStringLiteral(", "));
    QStringList lines;
    for (const QString& part : parts) {
        const QString joined = lines.isEmpty() ? part : lines.back() + QStringLiteral(", ") + part;
        if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= room)
            lines.back() = joined;
        else
            lines << part;
    }
    for (QString& line : lines) line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

}  // namespace

SiteIndexFanChart::SiteIndexFanChart(const SiteIndexFan& fan) : heading_(fan.heading) {
    setTitle(fan.heading.toHtmlEscaped());
    QFont titleFont = this->titleFont();
    titleFont.setBold(true);
    setTitleFont(titleFont);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(locale);
    setLocalizeNumbers(true);
    // The chart's own legend elides entries that do not fit in one row; this one is drawn below.
    legend()->hide();
    // Little room around the plot, which needs every pixel in a narrow window; on the right
    // the class labels.
    const qreal labelWidth = QFontMetricsF(font()).horizontalAdvance(QStringLiteral("00"));
    baseMargins_ = QMargins(4, 4, static_cast<int>(labelWidth) + 8, 4);
    setMargins(baseMargins_);
    layout()->setContentsMargins(0, 0, 0, 0);
    setBackgroundRoundness(0);

    auto* ageAxis = new QValueAxis;
    ageAxis->setTitleText(QStringLiteral("vek [roky]"));
    ageAxis->setLabelFormat(QStringLiteral("%.0f"));
    // Room for the class labels after the last age, as much as the model's fan has.
    ageAxis->setRange(0, fan.lastAge * (kLastAge + 10) / kLastAge);
    ageAxis->setTickType(QValueAxis::TicksDynamic);
    ageAxis->setTickAnchor(0);
    ageAxis->setTickInterval(20);
    addAxis(ageAxis, Qt::AlignBottom);

    double top = 0;
    for (const FanCurve& curve : fan.classes)
        for (const ChartSegment& segment : curve.segments)
            for (const ChartPoint& point : segment) top = std::max(top, point.value);
    if (fan.stand) top = std::max(top, fan.stand->height);
    auto* heightAxis = new QValueAxis;
    heightAxis->setTitleText(fan.heightAxis);
    heightAxis->setRange(0, top > 0 ? top * 1.05 : 1);
    heightAxis->applyNiceNumbers();
    heightAxis->setLabelFormat(QStringLiteral("%.0f"));
    addAxis(heightAxis, Qt::AlignLeft);

    const auto attach = [&](QAbstractSeries* series) {
        series->attachAxis(ageAxis);
        series->attachAxis(heightAxis);
    };

    for (const FanCurve& curve : fan.classes) {
        for (const ChartSegment& segment : curve.segments)
            attach(AddLine(*this, segment, ClassPen()));
        if (curve.segments.empty()) continue;
        const ChartPoint& end = curve.segments.back().back();
        auto* label = new QGraphicsSimpleTextItem(
            curve.label.isEmpty() ? QString::number(curve.siteIndex) : curve.label, this);
        label->setFont(font());
        label->setBrush(QColor(kClassColour).darker(130));
        label->setZValue(10);
        labels_.push_back(label);
        anchors_.emplace_back(end.age, end.value);
    }

    if (fan.stand) {
        for (const ChartSegment& segment : fan.stand->ownCurve)
            attach(AddLine(*this, segment, OwnCurvePen()));
        for (const ChartSegment& segment : fan.stand->projection)
            attach(AddLine(*this, segment, ProjectionPen()));
        auto* point = new QScatterSeries;
        point->setColor(QColor(kStandColour));
        point->setBorderColor(Qt::black);
        point->setMarkerSize(kStandMarker);
        point->append(fan.stand->age, fan.stand->height);
        addSeries(point);
        attach(point);
    }

    MakeLegend(fan);
    connect(this, &QChart::plotAreaChanged, this, [this] { PlaceLabels(); });
    PlaceLabels();
}

void SiteIndexFanChart::MakeLegend(const SiteIndexFan& fan) {
    legendBox_ = new QGraphicsRectItem(this);
    legendBox_->setBrush(QColor(255, 255, 255, 230));
    legendBox_->setPen(QPen(QColor(0xc0c0c0)));
    legendBox_->setZValue(11);
    const QFont font = legend()->font();
    const qreal line = QFontMetricsF(font).height();
    const qreal pad = line / 3;
    const qreal sample = 2 * line;  // width of the line sample before each text
    qreal y = pad;
    qreal width = 0;
    const auto entry = [&](const QString& text) {
        auto* item = new QGraphicsSimpleTextItem(text, legendBox_);
        item->setFont(font);
        item->setPos(pad + sample + pad, y);
        width = std::max(width, item->boundingRect().width());
        legendTexts_.push_back(item);
        const qreal middle = y + line / 2;
        y += line + pad / 2;
        return middle;
    };
    if (!fan.classes.empty()) {
        const qreal middle = entry(Text(assessment::label::kSiteIndexClasses));
        auto* classes = new QGraphicsLineItem(pad, middle, pad + sample, middle, legendBox_);
        classes->setPen(ClassPen());
    }
    if (fan.stand) {
        qreal middle = entry(QStringLiteral("krivka bonity porastu"));
        auto* own = new QGraphicsLineItem(pad, middle, pad + sample, middle, legendBox_);
        own->setPen(OwnCurvePen());
        if (!fan.stand->projection.empty()) {
            middle = entry(Text(assessment::label::kStandGrowthCurve));
            auto* growth = new QGraphicsLineItem(pad, middle, pad + sample, middle, legendBox_);
            growth->setPen(ProjectionPen());
        }
        middle = entry(fan.stand->label);
        const qreal r = kStandMarker / 2;
        auto* mark =
            new QGraphicsEllipseItem(pad + sample / 2 - r, middle - r, 2 * r, 2 * r, legendBox_);
        mark->setBrush(QColor(kStandColour));
        mark->setPen(QPen(Qt::black));
    }
    legendBox_->setRect(0, 0, pad + sample + pad + width + pad, y + pad / 2);
    legendBox_->setVisible(!legendTexts_.empty());
}

void SiteIndexFanChart::LayOutAt(const QSizeF& size) {
    setGeometry(QRectF(QPointF(0, 0), size));
    // Each pass may change the margins or the title, which asks for another; a few settle it.
    for (int pass = 0; pass < 4; ++pass) layout()->activate();
}

void SiteIndexFanChart::PlaceLabels() {
    // Moving the legend below changes the margins, which lays the chart out again. Nothing to
    // decide before the chart has a plot.
    if (placing_ || plotArea().isEmpty()) return;
    placing_ = true;
    ChooseAgeTicks();
    // The legend sits in the plot's upper left corner, which stays empty as heights grow with
    // age; below the plot where it is wider than the plot.
    const QRectF box = legendBox_->rect();
    // Widths as they are with the height axis' title along the axis.
    auto* heights = qobject_cast<QValueAxis*>(axes(Qt::Vertical).value(0));
    // Measured bold, as some themes draw it, with the margins of the chart's text item.
    QFont boldTitle = heights->titleFont();
    boldTitle.setBold(true);
    const QFontMetricsF axisTitle(boldTitle);
    const qreal width = plotArea().width() - (levelTitle_ ? axisTitle.height() : 0);
    const qreal wanted = box.width() + 2 * kLegendInset;
    legendInside_ = legendInside_ ? width >= wanted : width >= wanted + kSlack;
    const bool inside = legendInside_;
    // A plot too low for the height axis' title along it: the title under the heading instead.
    const qreal need = axisTitle.horizontalAdvance(heights->titleText()) + 24;
    const qreal height = plotArea().height() + (levelTitle_ ? axisTitle.lineSpacing() : 0);
    levelTitle_ = levelTitle_ ? height < need + kSlack : height < need;
    heights->setTitleVisible(!levelTitle_);
    QMargins margins = baseMargins_;
    if (!inside && legendBox_->isVisible())
        margins.setBottom(margins.bottom() + static_cast<int>(std::ceil(box.height())) + 4);
    if (this->margins() != margins) setMargins(margins);
    if (inside)
        legendBox_->setPos(plotArea().topLeft() + QPointF(kLegendInset, kLegendInset));
    else
        legendBox_->setPos(
            std::max<qreal>(
                baseMargins_.left(),
                std::min(plotArea().left(), size().width() - baseMargins_.left() - box.width())),
            size().height() - baseMargins_.bottom() - box.height());
    // A heading wider than the chart on two lines: species, then tables.
    const qreal room = size().width() - baseMargins_.left() - baseMargins_.right() - 8;
    const bool wrap = QFontMetricsF(titleFont()).horizontalAdvance(heading_) > room;
    QString title = heading_.toHtmlEscaped();
    if (wrap) title = WrappedAtCommas(heading_, QFontMetricsF(titleFont()), room);
    if (levelTitle_)
        title += QStringLiteral("<br><span style=\"font-weight:normal\">%1</span>")
                     .arg(heights->titleText().toHtmlEscaped());
    if (this->title() != title) setTitle(title);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const QPointF end = mapToPosition(anchors_[i]);
        const QRectF label = labels_[i]->boundingRect();
        labels_[i]->setPos(end.x() + 3, end.y() - label.height() / 2);
    }
    ShowLabelsApart();
    placing_ = false;
}

void SiteIndexFanChart::ShowLabelsApart() {
    // The curves that reach the fan's last age: every step-th label, the smallest step at which
    // no two shown ones touch.
    double last = 0;
    for (const QPointF& anchor : anchors_) last = std::max(last, anchor.x());
    std::vector<QGraphicsSimpleTextItem*> atEnd;
    std::vector<QGraphicsSimpleTextItem*> early;
    for (std::size_t i = 0; i < labels_.size(); ++i)
        (anchors_[i].x() < last ? early : atEnd).push_back(labels_[i]);
    const auto overlap = [&atEnd](std::size_t step) {
        for (std::size_t i = 0; i < atEnd.size(); i += step)
            for (std::size_t j = i + step; j < atEnd.size(); j += step)
                if (atEnd[i]->sceneBoundingRect().intersects(atEnd[j]->sceneBoundingRect()))
                    return true;
        return false;
    };
    std::size_t step = 1;
    while (step < atEnd.size() && overlap(step)) ++step;
    for (std::size_t i = 0; i < atEnd.size(); ++i) atEnd[i]->setVisible(i % step == 0);
    // A curve that ends early is labelled at its own end, inside the plot, wherever no label
    // shown already is.
    for (QGraphicsSimpleTextItem* label : early) label->setVisible(false);
    for (QGraphicsSimpleTextItem* label : early) {
        bool free = true;
        for (const QGraphicsSimpleTextItem* other : labels_)
            free = free && (other == label || !other->isVisible() ||
                            !label->sceneBoundingRect().intersects(other->sceneBoundingRect()));
        label->setVisible(free);
    }
}

void SiteIndexFanChart::ChooseAgeTicks() {
    auto* ages = qobject_cast<QValueAxis*>(axes(Qt::Horizontal).value(0));
    if (ages == nullptr || plotArea().width() <= 0) return;
    // Ticks far enough apart that their numbers never elide.
    const qreal number =
        QFontMetricsF(ages->labelsFont()).horizontalAdvance(QStringLiteral("000")) + 12;
    const qreal perYear = plotArea().width() / (ages->max() - ages->min());
    double interval = 20;
    for (const double candidate : {20.0, 40.0, 50.0, 100.0}) {
        interval = candidate;
        if (candidate * perYear >= number) break;
    }
    if (ages->tickInterval() != interval) ages->setTickInterval(interval);
}

}  // namespace vovazed::ui
