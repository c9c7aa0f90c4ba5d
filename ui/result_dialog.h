// The result dialog: its creation runs one calculation (template, series, records) and it
// shows the result table, lets the user browse it and save a copy under another name.
#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "series/dbf_table.h"
#include "series/result_table.h"
#include "series/series.h"
#include "ui/record_navigator.h"
#include "ui/report_prompts.h"

class QLabel;

namespace Ui {
class ResultRRDialog;
}

namespace vovazed::ui {

class FrozenColumn;
class Prompter;
class DbfTableModel;

class TResultRRDialog : public QDialog {
    Q_OBJECT
  public:
    // Runs FormCreate: computes the series of a request the core has read (ReadSeriesFields)
    // and writes the result table in the current directory, whole or not at all, keeping the
    // file it wrote open. A failure is shown in the error box and the dialog then shows no
    // table.
    TResultRRDialog(const RunRequest& request, Prompter& prompts,
                    const CoefficientTable& coefficients, QWidget* parent = nullptr);
    ~TResultRRDialog() override;

    void FormCreate();
    // Shows VEK and the fields of the chosen characteristics only.
    void ApplyColumnVisibility();
    // Save-as copy of the result table.
    void BitBtn2Click();
    // The growth chart of the chosen characteristics.
    void BitBtn3Click();
    // The visible columns into a CSV file.
    void BitBtn4Click();
    // The visible columns printed or saved as PDF.
    void BitBtn5Click();
    void DBNavigator1Click(RecordNavigator::Button button);

    // The request of this calculation and whether all of it succeeded; only then can the
    // table be browsed and saved.
    const RunRequest& Request() const { return request_; }
    bool CalculationSucceeded() const { return succeeded_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

  private:
    // The labels' dark red and navy and the black column titles, lightened on a dark palette.
    void ApplyColours();
    // The window's size with every visible column whole: wider than the form where the
    // columns need it, never narrower.
    QSize ColumnsSize() const;
    void Calculate();
    void ShowRequest();
    void UpdateControls();
    void ShowCurrentRecord(int record);
    void Guarded(const std::function<void()>& handler);
    // Whether a file may be written at `target`: never the working table itself, an
    // existing file only when the user agrees to replace it.
    bool MayReplace(QWidget* parent, const std::filesystem::path& target);
    // The report windows ask through the dialog's prompter, with the checks of MayReplace.
    ReportPrompts Reports();

    std::unique_ptr<Ui::ResultRRDialog> ui_;
    Prompter& prompts_;
    const CoefficientTable& coefficients_;
    RunRequest request_;
    SeriesGrid grid_;  // the computed series, for the reports
    bool succeeded_ = false;
    std::optional<WorkingDirectory> workingDirectory_;
    dbf::Table table_;                       // Table1
    std::unique_ptr<DbfTableModel> source_;  // DataSource1; goes before the table it reads
    QSize designedSize_;
    std::vector<std::pair<QWidget*, QRect>> designed_;  // controls that follow the window's size
    FrozenColumn* frozen_ = nullptr;  // VEK in view when the grid scrolls sideways
    std::vector<std::pair<QLabel*, QColor>> labelColours_;  // as the form designs them
};

// The stocking level as the result dialog shows it: general format, at most 7 significant
// digits, the locale's decimal separator.
QString StockingLevelText(double level);

}  // namespace vovazed::ui
