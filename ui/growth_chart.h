// The growth chart window: the chosen characteristics against age, one panel per unit so that
// no curve is flattened by another's scale; it can be saved as PNG and SVG.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "series/chart_data.h"
#include "ui/report_prompts.h"

class QChart;
class QChartView;
class QPushButton;

namespace vovazed::ui {

// The chart of one panel: each segment of a line is a series of its own, drawn in the line's
// colour; only the first carries the legend entry. A line without values keeps its legend
// entry, marked "bez údajov". The age axis runs from firstAge to lastAge.
QChart* MakePanelChart(const ChartPanel& panel, double firstAge, double lastAge);

class GrowthChartDialog : public QDialog {
    Q_OBJECT

  public:
    enum class ImageFormat { kPng, kSvg };

    GrowthChartDialog(const RunRequest& request, const SeriesGrid& grid,
                      const ReportPrompts& prompts, QWidget* parent = nullptr);

    const std::vector<QChartView*>& ChartViews() const { return views_; }
    QWidget* ChartArea() const { return chartArea_; }
    QPushButton* SavePngButton() const { return savePng_; }
    QPushButton* SaveSvgButton() const { return saveSvg_; }

    // Writes the panels as the window shows them. Throws ReportFileError naming the file; an
    // existing file is then left as it was.
    void SaveImage(const QString& path, ImageFormat format) const;

  private:
    void SaveClicked(ImageFormat format);

    QWidget* chartArea_ = nullptr;
    std::vector<QChartView*> views_;
    QPushButton* savePng_ = nullptr;
    QPushButton* saveSvg_ = nullptr;
    QString suggestedName_;
    ReportPrompts prompts_;
};

}  // namespace vovazed::ui
