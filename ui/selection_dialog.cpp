/*
 * Lets the user choose characteristics by moving labels between two lists, asks for the remaining
 * input in a second dialog and opens the result. A move goes through AddItem, which places the
 * label, and SetItem, which selects a row for the next click and refreshes the buttons. OKBtnClick
 * leads through ReadSeries, which checks the texts of both dialogs, to ShowSeries, which makes
 * sure the coefficients suffice. The lists, the spin boxes and lastInput_ are kept in the settings
 * between runs, and coefficients_ is shared with the assessment window.
 */
#include "ui/selection_dialog.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QSettings>
#include <QStyledItemDelegate>

#include <exception>

#include "series/fields.h"
#include "ui/application.h"
#include "ui/assessment_window.h"
#include "ui/coefficient_install.h"
#include "ui/form_setup.h"
#include "ui/input_dialog.h"
#include "ui/prompts.h"
#include "ui/result_dialog.h"
#include "ui/settings.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"
#include "ui_selection_dialog.h"
#include "words/labels.h"

namespace vovazed::ui {

namespace {

constexpr int kItemHeight = 13;

class FixedRowHeight : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// QListWidget's own sorting compares case-sensitively; the source list sorts ignoring case,
// a new item after the items equal to it.
void InsertSorted(QListWidget& list, const QString& text) {
    // Rows before lo are equal to or below the text, rows from hi on are above it. Inserting "b"
    // into a, B, c: row 1 (B) counts as equal, so lo becomes 2; row 2 (c) is above, so hi becomes
    // 2 and "b" goes in after B. The list must already be sorted, which holds while SrcList is
    // filled through AddItem.
    int lo = 0;
    int hi = list.count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(list.item(mid)->text(), text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    list.insertItem(lo, text);
}

}  // namespace

TDualListRTDlg::TDualListRTDlg(Prompter& prompts, const Coefficients& coefficients, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::DualListRTDlg>()),
      prompts_(prompts),
      coefficients_(coefficients) {
    ui_->setupUi(this);
    SetUpFixedDialog(*this);
    MakeOkButton(*ui_->OKBtn);
    MakeCancelButton(*ui_->CancelBtn);
    for (QListWidget* list : {ui_->SrcList, ui_->DstList})
        list->setItemDelegate(new FixedRowHeight(list));
    // Entry 0 of kFields is left out, so it is not offered as a choice.
    for (int c = 1; c < kColumnCount; ++c)
        AddItem(*ui_->SrcList, QString::fromUtf8(kFields[c].label));

    const auto handle = [this](QPushButton* button, void (TDualListRTDlg::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(handler); });
    };
    handle(ui_->IncludeBtn, &TDualListRTDlg::IncludeBtnClick);
    handle(ui_->ExcludeBtn, &TDualListRTDlg::ExcludeBtnClick);
    handle(ui_->IncAllBtn, &TDualListRTDlg::IncAllBtnClick);
    handle(ui_->ExAllBtn, &TDualListRTDlg::ExcAllBtnClick);
    handle(ui_->OKBtn, &TDualListRTDlg::OKBtnClick);
    handle(ui_->CancelBtn, &TDualListRTDlg::CancelBtnClick);
    handle(ui_->AssessBtn, &TDualListRTDlg::AssessBtnClick);
    // Comes after the source list is filled, because the saved labels are looked up in it.
    RestoreSettings();
    RestoreWindowPlace(QStringLiteral("selection"), *this, size());
    // Comes last, since restoring the characteristics moves the focus to a list through SetItem.
    ui_->OKBtn->setFocus();
}

void TDualListRTDlg::RestoreSettings() {
    const auto settings = OpenSettings();
    if (!settings) return;
    // A saved empty choice is a choice too: the key's presence decides, not its contents.
    if (settings->contains(QStringLiteral("selection/characteristics"))) {
        ExcAllBtnClick();
        for (const QString& label :
             settings->value(QStringLiteral("selection/characteristics")).toStringList()) {
            const QList<QListWidgetItem*> found = ui_->SrcList->findItems(label, Qt::MatchExactly);
            // A label not in the source list, because it is unknown or was already moved, is
            // passed over.
            if (found.isEmpty()) continue;
            AddItem(*ui_->DstList, label);
            // takeItem hands the item over to the caller, who has to delete it.
            delete ui_->SrcList->takeItem(ui_->SrcList->row(found.first()));
        }
        ui_->DstList->clearSelection();
        ui_->SrcList->clearSelection();
        // SetItem last set the buttons while the chosen list was empty, so they need setting
        // again.
        SetButtons();
    }
    // The spin boxes keep their own limits.
    const QVariant age = settings->value(QStringLiteral("selection/startAge"));
    if (age.isValid()) ui_->SpinEdit1->setValue(age.toInt());
    const QVariant periods = settings->value(QStringLiteral("selection/periods"));
    if (periods.isValid()) ui_->SpinEdit2->setValue(periods.toInt());
    // SaveSettings writes the four input keys together, so the presence of one stands for the
    // rest.
    if (settings->contains(QStringLiteral("input/species")))
        lastInput_ = InputChoice{settings->value(QStringLiteral("input/species")).toString(),
                                 settings->value(QStringLiteral("input/siteIndex")).toInt(),
                                 settings->value(QStringLiteral("input/differentiated")).toBool(),
                                 settings->value(QStringLiteral("input/stockingLevel")).toInt()};
}

// The labels are saved in the order of the chosen list, and RestoreSettings appends them in that
// order again. The input keys are written only once there is a choice to write.
void TDualListRTDlg::SaveSettings() const {
    SaveWindowPlace(QStringLiteral("selection"), *this);
    const auto settings = OpenSettings();
    if (!settings) return;
    QStringList chosen;
    for (int i = 0; i < ui_->DstList->count(); ++i) chosen << ui_->DstList->item(i)->text();
    settings->setValue(QStringLiteral("selection/characteristics"), chosen);
    settings->setValue(QStringLiteral("selection/startAge"), StartAge());
    settings->setValue(QStringLiteral("selection/periods"), PeriodCount());
    if (lastInput_) {
        settings->setValue(QStringLiteral("input/species"), lastInput_->species);
        settings->setValue(QStringLiteral("input/siteIndex"), lastInput_->siteIndex);
        settings->setValue(QStringLiteral("input/differentiated"), lastInput_->differentiated);
        settings->setValue(QStringLiteral("input/stockingLevel"), lastInput_->stockingLevelIndex);
    }
}

void TDualListRTDlg::closeEvent(QCloseEvent* event) {
    SaveSettings();
    // The program ends with its main window; the assessment window is not a child of it (a
    // batch still running is cancelled when the window goes).
    if (assessment_ != nullptr) assessment_->hide();
    QDialog::closeEvent(event);
}

TDualListRTDlg::~TDualListRTDlg() = default;

std::vector<std::string> TDualListRTDlg::ChosenCharacteristics() const {
    std::vector<std::string> labels;
    for (int i = 0; i < ui_->DstList->count(); ++i)
        labels.push_back(ui_->DstList->item(i)->text().toStdString());
    return labels;
}

int TDualListRTDlg::StartAge() const {
    return ui_->SpinEdit1->value();
}

int TDualListRTDlg::PeriodCount() const {
    return ui_->SpinEdit2->value();
}

// The spin boxes hold no wrong value; their texts still go through the reader, which holds
// the rules.
QString TDualListRTDlg::StartAgeText() const {
    return ui_->SpinEdit1->cleanText();
}

QString TDualListRTDlg::PeriodsText() const {
    return ui_->SpinEdit2->cleanText();
}

// The source list stays sorted; the chosen list keeps the order of adding.
void TDualListRTDlg::AddItem(QListWidget& list, const QString& text) {
    if (&list == ui_->SrcList)
        InsertSorted(list, text);
    else
        list.addItem(text);
}

// Goes from the bottom up, so that taking a row out does not shift those still to be visited.
// Several rows moved at once therefore reach the chosen list in reverse: rows 1 and 3 arrive as 3,
// 1.
void TDualListRTDlg::MoveSelected(QListWidget& list, QListWidget& target) {
    for (int i = list.count() - 1; i >= 0; --i) {
        if (!list.item(i)->isSelected()) continue;
        AddItem(target, list.item(i)->text());
        delete list.takeItem(i);
    }
}

int TDualListRTDlg::GetFirstSelection(const QListWidget& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected()) return i;
    return -1;
}

// The click handlers pass the first row that was selected before the move, where the next
// remaining item now stands. With five rows and rows 3 and 4 moved, index 3 is brought back to 2,
// the new last row. Without an earlier selection (-1) row 0 is taken; in an empty list nothing is
// selected, but the buttons are still set.
void TDualListRTDlg::SetItem(QListWidget& list, int index) {
    list.setFocus();
    const int last = list.count() - 1;
    if (index == -1)
        index = 0;
    else if (index > last)
        index = last;
    if (index >= 0 && index <= last) list.setCurrentRow(index, QItemSelectionModel::Select);
    SetButtons();
}

// The buttons follow the number of items, not the selection; a click on IncludeBtn or ExcludeBtn
// with nothing selected moves nothing and selects the first row.
void TDualListRTDlg::SetButtons() {
    const bool sourceHasItems = ui_->SrcList->count() > 0;
    const bool chosenHasItems = ui_->DstList->count() > 0;
    ui_->IncludeBtn->setEnabled(sourceHasItems);
    ui_->IncAllBtn->setEnabled(sourceHasItems);
    ui_->ExcludeBtn->setEnabled(chosenHasItems);
    ui_->ExAllBtn->setEnabled(chosenHasItems);
}

void TDualListRTDlg::IncludeBtnClick() {
    const int index = GetFirstSelection(*ui_->SrcList);
    MoveSelected(*ui_->SrcList, *ui_->DstList);
    SetItem(*ui_->SrcList, index);
}

void TDualListRTDlg::ExcludeBtnClick() {
    const int index = GetFirstSelection(*ui_->DstList);
    MoveSelected(*ui_->DstList, *ui_->SrcList);
    SetItem(*ui_->DstList, index);
}

void TDualListRTDlg::IncAllBtnClick() {
    for (int i = 0; i < ui_->SrcList->count(); ++i)
        AddItem(*ui_->DstList, ui_->SrcList->item(i)->text());
    ui_->SrcList->clear();
    SetItem(*ui_->SrcList, 0);
}

void TDualListRTDlg::ExcAllBtnClick() {
    for (int i = 0; i < ui_->DstList->count(); ++i)
        AddItem(*ui_->SrcList, ui_->DstList->item(i)->text());
    ui_->DstList->clear();
    SetItem(*ui_->DstList, 0);
}

void TDualListRTDlg::OKBtnClick() {
    if (ui_->DstList->count() == 0) {
        prompts_.ShowWarning(this, QStringLiteral("Nebola vybraná žiadna charakteristika !"));
        return;
    }
    SaveSettings();
    TRTDialogForm input(this);
    input.HideAge();
    if (lastInput_) input.Restore(*lastInput_);
    input.MarkSpeciesWithout(coefficients_.table);
    std::optional<RunRequest> request;
    // Holds locals by reference, which works because exec() returns before they go. A failed
    // reading also empties the request, so an earlier good one is not kept.
    input.acceptCheck = [&] {
        assessment::Read<RunRequest> read =
            ReadSeries(SeriesFieldTexts(*this, input), &input, &input);
        request = read.value;
        return read.value.has_value();
    };
    if (input.exec() != QDialog::Accepted || !request) return;
    // Reached after acceptance alone, so a cancelled dialog leaves the last choice as it was.
    // Saving comes before the calculation, so a failure there does not lose the choice.
    lastInput_ = input.Choice();
    SaveSettings();
    ShowSeries(*request);
}

// On success the reading goes straight back. On failure the message is shown first, then the field
// it concerns gets the focus, and the failed reading is still returned for the caller to test.
// With a null `input`, the keys of the input dialog's fields match no control and no focus is set.
assessment::Read<RunRequest> TDualListRTDlg::ReadSeries(const FieldTexts& texts, QWidget* over,
                                                        TRTDialogForm* input) {
    assessment::Read<RunRequest> read = ReadSeriesFields(texts);
    if (read) return read;
    const std::string& key = read.failure->key;
    prompts_.ShowWarning(over, QString::fromStdString(read.failure->error.slovak));
    // The field the message is about, in the dialog that holds it.
    using assessment::SeriesKey;
    const auto is = [&key](SeriesKey k) {
        return key == assessment::kSeriesKeys[static_cast<std::size_t>(k)];
    };
    QWidget* field = nullptr;
    if (is(SeriesKey::kStartAge)) field = ui_->SpinEdit1;
    if (is(SeriesKey::kPeriods)) field = ui_->SpinEdit2;
    if (is(SeriesKey::kFields)) field = ui_->DstList;
    if (input != nullptr) {
        const auto control = [input](const char* name) {
            return input->findChild<QWidget*>(QString::fromLatin1(name));
        };
        if (is(SeriesKey::kSpecies)) field = control("ComboBox1");
        if (is(SeriesKey::kSiteIndex)) field = control("ComboBox2");
        if (is(SeriesKey::kLevel))
            field = input->Differentiated() ? control("ComboBox3") : control("RadioButton2");
    }
    if (field != nullptr) field->setFocus();
    return read;
}

void TDualListRTDlg::ShowSeries(const RunRequest& request) {
    if (!coefficients_.table.CanCompute(request.species)) {
        // A table of zeros would pass for a result: say what is missing instead.
        const QString missing = CoefficientsMissingText(QString::fromStdString(request.speciesName),
                                                        coefficients_.installFile);
        if (!prompts_.OfferInstall(this, missing) || !InstallCoefficients(this)) return;
        // The file just installed may still lack this species, so the test is repeated before
        // calculating.
        if (!coefficients_.table.CanCompute(request.species)) {
            prompts_.ShowWarning(this, missing);
            return;
        }
    }
    TResultRRDialog result(request, prompts_, coefficients_.table, this);
    result.exec();
}

bool TDualListRTDlg::InstallCoefficients(QWidget* parent) {
    const std::optional<QString> file = prompts_.AskCoefficientFile(parent);
    if (!file) return false;
    if (coefficients_.installFile.isEmpty()) {
        prompts_.ShowError(parent, Text(assessment::label::kNoCoefficientFolder));
        return false;
    }
    try {
        // Lives inside the try block, so this object is gone before an error box opens.
        const WaitCursor wait;
        // The table is assigned once the installation has returned; an exception leaves the old
        // one in use.
        coefficients_.table =
            InstallCoefficientFile(*file, coefficients_.installFile, coefficients_.table);
    } catch (const std::exception& e) {
        prompts_.ShowError(parent, QString::fromUtf8(e.what()));
        return false;
    }
    // The assessment window was given the same coefficients_ and has to be told that the table
    // changed.
    if (assessment_ != nullptr) assessment_->CoefficientsChanged();
    return true;
}

void TDualListRTDlg::CancelBtnClick() {
    // Goes through closeEvent, so cancelling saves the settings too.
    close();
}

void TDualListRTDlg::AssessBtnClick() {
    // Made on the first click and kept, so later clicks bring back the same window without placing
    // it again. The callback may hold `this`, as the dialog owns the window.
    if (assessment_ == nullptr) {
        assessment_ = std::make_unique<AssessmentWindow>(prompts_, coefficients_);
        assessment_->installCoefficients = [this](QWidget* parent) {
            return InstallCoefficients(parent);
        };
        PlaceBeside(*assessment_, *this);
    }
    assessment_->show();
    assessment_->raise();
    assessment_->activateWindow();
}

void TDualListRTDlg::Guarded(void (TDualListRTDlg::*handler)()) {
    RunGuarded(prompts_, this, [this, handler] { (this->*handler)(); });
}

}  // namespace vovazed::ui
