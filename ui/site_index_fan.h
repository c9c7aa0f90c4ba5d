// The site-index fan: the height curves of every offered site-index class against age, each
// labelled at its right end with its class, and a measured stand as a point with the curve of
// its own site index drawn dashed through it.
#pragma once

#include <QChart>
#include <QString>

#include <optional>
#include <vector>

#include "series/chart_data.h"

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

namespace vovazed::ui {

struct FanCurve {
    int siteIndex = 0;
    std::vector<ChartSegment> segments;  // empty when the model gives no height at all
    QString label;  // the class as labelled when not the site index: a yield table's "5,1"
};

struct FanStand {
    double age = 0;
    double height = 0;
    QString label;                       // "porast (bonita 27,3)"
    std::vector<ChartSegment> ownCurve;  // the stand's site index, ages 5 to 175
    // Its growth table from its age on, drawn solid over the dashed own curve, with a legend
    // entry of its own; empty without a stocking.
    std::vector<ChartSegment> projection;
};

struct SiteIndexFan {
    QString heading;       // species and stocking variant
    QString heightAxis;    // "stredná výška [m]"
    double lastAge = 175;  // the age axis' end: the model's last age, or a yield table's
    std::vector<FanCurve> classes;
    std::optional<FanStand> stand;
};

// The chart of a fan; its labels, legend and age ticks follow the plot area whenever the chart
// is resized, so that it reads at any size: where neighbouring class labels would overlap only
// every other one (or every third, ...) is shown, the legend that does not fit the plot's
// upper left corner goes below the plot, and a height axis title longer than the plot is high
// goes under the heading.
class SiteIndexFanChart : public QChart {
    Q_OBJECT
  public:
    explicit SiteIndexFanChart(const SiteIndexFan& fan);

    // Sizes the chart and lays it out at once, labels and legend included, without waiting
    // for the event loop: for a chart drawn off screen.
    void LayOutAt(const QSizeF& size);

    // The class labels, in the order of the fan's classes that have a curve; some hidden where
    // they would overlap.
    const std::vector<QGraphicsSimpleTextItem*>& ClassLabels() const { return labels_; }
    // The legend: a box with one entry a line, in the plot's upper left corner or below it.
    QGraphicsRectItem* LegendBox() const { return legendBox_; }
    const std::vector<QGraphicsSimpleTextItem*>& LegendTexts() const { return legendTexts_; }

  private:
    void MakeLegend(const SiteIndexFan& fan);
    void PlaceLabels();
    void ShowLabelsApart();
    void ChooseAgeTicks();

    std::vector<QGraphicsSimpleTextItem*> labels_;
    std::vector<QPointF> anchors_;  // right ends of the curves, in values
    QGraphicsRectItem* legendBox_ = nullptr;
    std::vector<QGraphicsSimpleTextItem*> legendTexts_;
    QString heading_;
    QMargins baseMargins_;
    bool placing_ = false;
    bool legendInside_ = true;
    bool levelTitle_ = false;  // the height axis' title under the heading, not along the axis
};

}  // namespace vovazed::ui
