// The growth chart window: the chosen characteristics against age, one panel per unit so that
// no curve is flattened by another's scale; it can be saved as PNG and SVG.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "series/chart_data.h"
#include "ui/chart_image.h"
#include "ui/report_prompts.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vovazed::ui {

// The chart of one panel: each segment of a line is a series of its own, drawn in the line's
// colour and named by it. The age axis runs from firstAge to lastAge. The chart's own legend
// is hidden: it cuts long names, so the window shows the entries as labels below the chart,
// one per line; a line without values keeps its entry, marked "bez údajov".
QChart* MakePanelChart(const ChartPanel& panel, double firstAge, double lastAge);

class GrowthChartDialog : public QDialog {
    Q_OBJECT

  public:
    GrowthChartDialog(const RunRequest& request, const SeriesGrid& grid,
                      const ReportPrompts& prompts, QWidget* parent = nullptr);

    const std::vector<QChartView*>& ChartViews() const { return views_; }
    // The legend entries below each panel, in panel order.
    const std::vector<std::vector<QLabel*>>& LegendLabels() const { return legends_; }
    QWidget* ChartArea() const { return chartArea_; }
    QScrollArea* ScrollArea() const { return scroll_; }
    // "Drevina: Smrek   Bonita: 30   ZU: 2.2", shown above the panels and in saved pictures.
    QString Heading() const { return heading_; }
    int PanelColumns() const { return columns_; }

    // Sizes and places the window within `available` (a screen's available area, window
    // frame included): two columns of panels where they fit side by side, else one; panels
    // that do not fit in height scroll.
    void FitInto(const QRect& available);
    QPushButton* SavePngButton() const { return savePng_; }
    QPushButton* SaveSvgButton() const { return saveSvg_; }

    // Writes the heading and the panels as the window shows them: PNG at twice the screen's
    // resolution, SVG with the screen's text sizes. Throws ReportFileError naming the file;
    // an existing file is then left as it was.
    void SaveImage(const QString& path, ImageFormat format) const;

  protected:
    void done(int result) override;

  private:
    void SaveClicked(ImageFormat format);
    void ArrangePanels(int columns);

    QString heading_;
    QScrollArea* scroll_ = nullptr;
    QWidget* chartArea_ = nullptr;
    std::vector<QWidget*> panels_;
    std::vector<QChartView*> views_;
    std::vector<std::vector<QLabel*>> legends_;
    int columns_ = 0;
    QPushButton* savePng_ = nullptr;
    QPushButton* saveSvg_ = nullptr;
    QString suggestedName_;
    ReportPrompts prompts_;
};

}  // namespace vovazed::ui
