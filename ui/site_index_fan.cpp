#include "ui/site_index_fan.h"

#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace vovazed::ui {

namespace {

constexpr double kLastAge = 175;

QLineSeries* AddLine(QChart& chart, const ChartSegment& segment, const QPen& pen) {
    auto* series = new QLineSeries;
    series->setPen(pen);
    for (const ChartPoint& point : segment) series->append(point.age, point.value);
    // A lone value between two gaps would otherwise not show at all.
    series->setPointsVisible(segment.size() == 1);
    chart.addSeries(series);
    return series;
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
    legend()->setAlignment(Qt::AlignBottom);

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
    const auto hideMarker = [&](QAbstractSeries* series) {
        for (QLegendMarker* marker : legend()->markers(series)) marker->setVisible(false);
    };

    QPen classPen(QColor(0x1f77b4));
    classPen.setWidthF(1.2);
    bool classLegend = false;
    for (const FanCurve& curve : fan.classes) {
        for (const ChartSegment& segment : curve.segments) {
            QLineSeries* series = AddLine(*this, segment, classPen);
            attach(series);
            if (!classLegend) {
                series->setName(QStringLiteral("triedy bonity"));
                classLegend = true;
            } else {
                hideMarker(series);
            }
        }
        if (curve.segments.empty()) continue;
        const ChartPoint& end = curve.segments.back().back();
        auto* label = new QGraphicsSimpleTextItem(QString::number(curve.siteIndex), this);
        label->setBrush(classPen.color().darker(130));
        label->setZValue(10);
        labels_.push_back(label);
        anchors_.emplace_back(end.age, end.value);
    }

    if (fan.stand) {
        QPen ownPen(QColor(0xd62728));
        ownPen.setWidthF(2);
        ownPen.setStyle(Qt::DashLine);
        bool first = true;
        for (const ChartSegment& segment : fan.stand->ownCurve) {
            QLineSeries* series = AddLine(*this, segment, ownPen);
            attach(series);
            if (first)
                series->setName(QStringLiteral("krivka bonity porastu"));
            else
                hideMarker(series);
            first = false;
        }
        auto* point = new QScatterSeries;
        point->setName(fan.stand->label);
        point->setColor(QColor(0xd62728));
        point->setBorderColor(Qt::black);
        point->setMarkerSize(11);
        point->append(fan.stand->age, fan.stand->height);
        addSeries(point);
        attach(point);
    }

    connect(this, &QChart::plotAreaChanged, this, [this] { PlaceLabels(); });
    PlaceLabels();
}

void SiteIndexFanChart::PlaceLabels() {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const QPointF end = mapToPosition(anchors_[i]);
        const QRectF box = labels_[i]->boundingRect();
        labels_[i]->setPos(end.x() + 3, end.y() - box.height() / 2);
    }
}

}  // namespace vovazed::ui
