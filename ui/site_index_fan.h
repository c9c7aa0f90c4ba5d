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
};

struct FanStand {
    double age = 0;
    double height = 0;
    QString label;                       // "porast (bonita 27,3)"
    std::vector<ChartSegment> ownCurve;  // the stand's site index, ages 5 to 175
};

struct SiteIndexFan {
    QString heading;     // species and stocking variant
    QString heightAxis;  // "stredná výška [m]"
    std::vector<FanCurve> classes;
    std::optional<FanStand> stand;
};

// The chart of a fan; its labels and legend follow the plot area whenever the chart is
// resized.
class SiteIndexFanChart : public QChart {
    Q_OBJECT
  public:
    explicit SiteIndexFanChart(const SiteIndexFan& fan);

    // The class labels, in the order of the fan's classes that have a curve.
    const std::vector<QGraphicsSimpleTextItem*>& ClassLabels() const { return labels_; }
    // The legend: a box in the plot's upper left corner with one entry a line.
    QGraphicsRectItem* LegendBox() const { return legendBox_; }
    const std::vector<QGraphicsSimpleTextItem*>& LegendTexts() const { return legendTexts_; }

  private:
    void MakeLegend(const SiteIndexFan& fan);
    void PlaceLabels();

    std::vector<QGraphicsSimpleTextItem*> labels_;
    std::vector<QPointF> anchors_;  // right ends of the curves, in values
    QGraphicsRectItem* legendBox_ = nullptr;
    std::vector<QGraphicsSimpleTextItem*> legendTexts_;
};

}  // namespace vovazed::ui
