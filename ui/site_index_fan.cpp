#include "ui/site_index_fan.h"

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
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

namespace vovazed::ui {

namespace {

constexpr double kLastAge = 175;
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

}  // namespace

SiteIndexFanChart::SiteIndexFanChart(const SiteIndexFan& fan) {
    setTitle(fan.heading);
    QFont titleFont = this->titleFont();
    titleFont.setBold(true);
    setTitleFont(titleFont);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(locale);
    setLocalizeNumbers(true);
    // The chart's own legend elides entries that do not fit in one row; this one is drawn below.
    legend()->hide();

    auto* ageAxis = new QValueAxis;
    ageAxis->setTitleText(QStringLiteral("vek [roky]"));
    ageAxis->setLabelFormat(QStringLiteral("%.0f"));
    ageAxis->setRange(0, kLastAge + 10);  // room for the class labels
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
        auto* label = new QGraphicsSimpleTextItem(QString::number(curve.siteIndex), this);
        label->setBrush(QColor(kClassColour).darker(130));
        label->setZValue(10);
        labels_.push_back(label);
        anchors_.emplace_back(end.age, end.value);
    }

    if (fan.stand) {
        for (const ChartSegment& segment : fan.stand->ownCurve)
            attach(AddLine(*this, segment, OwnCurvePen()));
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
        const qreal middle = entry(QStringLiteral("triedy bonity"));
        auto* classes = new QGraphicsLineItem(pad, middle, pad + sample, middle, legendBox_);
        classes->setPen(ClassPen());
    }
    if (fan.stand) {
        qreal middle = entry(QStringLiteral("krivka bonity porastu"));
        auto* own = new QGraphicsLineItem(pad, middle, pad + sample, middle, legendBox_);
        own->setPen(OwnCurvePen());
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

void SiteIndexFanChart::PlaceLabels() {
    // The legend sits in the plot's upper left corner, which stays empty as heights grow with
    // age.
    legendBox_->setPos(plotArea().topLeft() + QPointF(8, 8));
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const QPointF end = mapToPosition(anchors_[i]);
        const QRectF box = labels_[i]->boundingRect();
        labels_[i]->setPos(end.x() + 3, end.y() - box.height() / 2);
    }
}

}  // namespace vovazed::ui
