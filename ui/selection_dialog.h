// The characteristic selection dialog, the program's main window: which characteristics the
// result table shows, from which age and for how many five-year periods. Its OK runs one
// calculation through the input dialog and the result dialog.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/input_dialog.h"
#include "ui/series_fields.h"
#include "ui/series_selection.h"

class QListWidget;

namespace Ui {
class DualListRTDlg;
}

namespace vovazed::ui {

class Prompter;
class AssessmentWindow;

class TDualListRTDlg : public QDialog, public SeriesSelection {
    Q_OBJECT
  public:
    TDualListRTDlg(Prompter& prompts, const Coefficients& coefficients, QWidget* parent = nullptr);
    ~TDualListRTDlg() override;

    // Read by the result dialog while it is created.
    std::vector<std::string> ChosenCharacteristics() const override;
    int StartAge() const override;
    int PeriodCount() const override;
    QString StartAgeText() const override;
    QString PeriodsText() const override;

    // The request the fields' texts ask for, read by the core; where it is refused, the
    // core's message is shown over `over` and the field it names gets the focus (in `input`
    // for the input dialog's fields, when given).
    assessment::Read<RunRequest> ReadSeries(const FieldTexts& texts, QWidget* over,
                                            TRTDialogForm* input = nullptr);
    // Computes a request read by ReadSeries into the result dialog, first offering the
    // coefficients where the species has none.
    void ShowSeries(const RunRequest& request);

    // Moves the selected items of `list` to the end of `target` (into sorted place when
    // `target` is the sorted source list), walking from the last item up.
    void MoveSelected(QListWidget& list, QListWidget& target);
    // Index of the first selected item, -1 if none.
    static int GetFirstSelection(const QListWidget& list);
    // Focuses the list and selects, besides any selection left, the item at `index`, or the
    // first one for -1, or the last one past the end; then updates the buttons.
    void SetItem(QListWidget& list, int index);
    void SetButtons();

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    // Opens the stand assessment window beside this one, or brings the open one to the front.
    // It is a window of its own, not kept above this one: whichever is clicked comes forward.
    void AssessBtnClick();
    AssessmentWindow* Assessment() const { return assessment_.get(); }

    // The coefficients the calculations use; installing a file from the warning replaces them.
    const Coefficients& CurrentCoefficients() const { return coefficients_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The chosen characteristics, start age, periods and the last input, from the settings
    // and back.
    void RestoreSettings();
    void SaveSettings() const;
    // Asks for a coefficient file over `parent` and installs it; true once the new
    // coefficients are in use (by the assessment window too).
    bool InstallCoefficients(QWidget* parent);
    void AddItem(QListWidget& list, const QString& text);
    void Guarded(void (TDualListRTDlg::*handler)());

    std::unique_ptr<Ui::DualListRTDlg> ui_;
    Prompter& prompts_;
    std::unique_ptr<AssessmentWindow> assessment_;  // made on first use
    Coefficients coefficients_;
    std::optional<InputChoice> lastInput_;  // offered again when the input dialog reopens
};

}  // namespace vovazed::ui
