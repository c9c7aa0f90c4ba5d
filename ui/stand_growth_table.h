// "Rastová tabuľka porastu": an assessed stand's own growth table from its age on, copied and
// exported to CSV as the result window's table is.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "assessment/assessment.h"
#include "request/projection.h"
#include "ui/report_prompts.h"

class QTableWidget;

namespace Ui {
class StandGrowthTable;
}

namespace vovazed::ui {

class StandGrowthTable : public QDialog {
    Q_OBJECT
  public:
    StandGrowthTable(const assessment::StandInput& stand, const assessment::StandResult& assessment,
                     std::vector<assessment::ProjectionRow> rows, ReportPrompts prompts,
                     QWidget* parent = nullptr);
    ~StandGrowthTable() override;

    QTableWidget& Grid() const;
    const std::vector<assessment::ProjectionRow>& Rows() const { return rows_; }
    // Asks for the file and its convention and writes ProjectionCsv there.
    void ExportClick();

  private:
    std::unique_ptr<Ui::StandGrowthTable> ui_;
    assessment::StandInput stand_;
    assessment::StandResult assessment_;
    std::vector<assessment::ProjectionRow> rows_;
    ReportPrompts prompts_;
};

}  // namespace vovazed::ui
