/*
 * Fills the species, site index and stocking level lists and keeps them consistent as the choice
 * changes. A new species refills ComboBox2, and then RadioButton1Click decides whether
 * RadioButton2 may stay checked and whether ComboBox3 is shown; the radio buttons and Restore go
 * through that same method. The position in ComboBox1 is used as an index into kSpeciesCatalogue,
 * so that list must never be sorted or filtered.
 */
#include "ui/input_dialog.h"

#include "model/coefficients.h"
#include "model/species.h"
#include "request/request.h"
#include "ui/form_setup.h"
#include "ui/text.h"
#include "ui_input_dialog.h"
#include "words/labels.h"

namespace vovazed::ui {

TRTDialogForm::TRTDialogForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::RTDialogForm>()) {
    ui_->setupUi(this);
    SetUpFixedDialog(*this);
    MakeOkButton(*ui_->OKBtn);
    MakeCancelButton(*ui_->CancelBtn);
    SetDropDownCount(*ui_->ComboBox2, 5);
    SetDropDownCount(*ui_->ComboBox3, 3);
    for (const SpeciesInfo& species : kSpeciesCatalogue)
        ui_->ComboBox1->addItem(QString::fromUtf8(species.name));
    // Runs before the signals are connected, so the first filling triggers no handler.
    FormCreate();

    connect(ui_->ComboBox1, &QComboBox::currentIndexChanged, this, &TRTDialogForm::ComboBox1Change);
    // toggled, not clicked: the handler must also run when the program checks a button.
    connect(ui_->RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) RadioButton1Click();
    });
    connect(ui_->RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) RadioButton2Click();
    });
    connect(ui_->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TRTDialogForm::CancelBtnClick);
    ui_->OKBtn->setFocus();
}

// Defined here, where ui_input_dialog.h makes the form's type complete, as unique_ptr needs to
// delete it.
TRTDialogForm::~TRTDialogForm() = default;

void TRTDialogForm::HideAge() {
    ui_->Label3->hide();
    ui_->SpinEdit1->hide();
}

QString TRTDialogForm::SpeciesName() const {
    return ui_->ComboBox1->currentText();
}
int TRTDialogForm::SpeciesPosition() const {
    return ui_->ComboBox1->currentIndex();
}
QString TRTDialogForm::SiteIndexItem() const {
    return ui_->ComboBox2->currentText();
}
QString TRTDialogForm::SiteIndexText() const {
    // The item shows "Bonita 30", but its data holds the bare "30".
    return ui_->ComboBox2->currentData().toString();
}
QString TRTDialogForm::LevelText() const {
    // Counted from one: index 0 gives "1". Empty while RadioButton2 is not checked.
    return Differentiated() ? QString::number(StockingLevelIndex() + 1) : QString();
}
bool TRTDialogForm::Differentiated() const {
    return ui_->RadioButton2->isChecked();
}
int TRTDialogForm::StockingLevelIndex() const {
    return ui_->ComboBox3->currentIndex();
}

InputChoice TRTDialogForm::Choice() const {
    return {SpeciesName(), SiteIndexText().toInt(), Differentiated(), StockingLevelIndex()};
}

void TRTDialogForm::accept() {
    // A check that returns false keeps the dialog open with its entries; without a check set, the
    // dialog is accepted.
    if (acceptCheck && !acceptCheck()) return;
    QDialog::accept();
}

// The species goes first, because changing it refills the site indexes and would undo a site
// chosen earlier. An unknown species leaves everything as it was; an unknown site or level leaves
// just that list alone.
void TRTDialogForm::Restore(const InputChoice& choice) {
    const int species = ui_->ComboBox1->findText(choice.species);
    if (species < 0) return;
    ui_->ComboBox1->setCurrentIndex(species);
    // The items hold their number as a string, so it is searched for as one.
    const int site = ui_->ComboBox2->findData(QString::number(choice.siteIndex));
    if (site >= 0) ui_->ComboBox2->setCurrentIndex(site);
    if (choice.stockingLevelIndex >= 0 && choice.stockingLevelIndex < ui_->ComboBox3->count())
        ui_->ComboBox3->setCurrentIndex(choice.stockingLevelIndex);
    (choice.differentiated ? ui_->RadioButton2 : ui_->RadioButton1)->setChecked(true);
    // Needed because checking a button that is already checked sends no signal; it also drops a
    // differentiated choice the species does not offer.
    RadioButton1Click();
}

void TRTDialogForm::MarkSpeciesWithout(const CoefficientTable& coefficients) {
    QComboBox& list = *ui_->ComboBox1;
    const QColor grey = list.palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < list.count(); ++i) {
        const bool missing =
            !coefficients.CanCompute(SpeciesCodeOf(list.itemText(i).toStdString()));
        // An empty QVariant removes an earlier mark, so the method can be called again with other
        // coefficients. Marked species can still be selected.
        list.setItemData(i, missing ? QVariant(grey) : QVariant(), Qt::ForegroundRole);
        list.setItemData(
            i,
            missing ? QVariant(Text(assessment::label::kSpeciesWithoutCoefficients)) : QVariant(),
            Qt::ToolTipRole);
    }
}

void TRTDialogForm::FillSiteIndexes() {
    ui_->ComboBox2->clear();
    const SpeciesInfo* species = FindSpecies(SpeciesName().toStdString());
    if (species != nullptr)
        for (const int n : assessment::OfferedSiteIndices(*species))
            ui_->ComboBox2->addItem(QStringLiteral("Bonita %1").arg(n), QString::number(n));
    // The first site index is chosen after every refill, or none if the list is empty.
    ui_->ComboBox2->setCurrentIndex(ui_->ComboBox2->count() > 0 ? 0 : -1);
}

void TRTDialogForm::FormCreate() {
    ui_->ComboBox1->setCurrentIndex(0);
    FillSiteIndexes();
    ui_->ComboBox3->setCurrentIndex(0);
    ui_->ComboBox3->hide();
}

void TRTDialogForm::ComboBox1Change() {
    FillSiteIndexes();
    RadioButton1Click();
}

void TRTDialogForm::RadioButton1Click() {
    // The species list is in catalogue order.
    const int position = SpeciesPosition();
    const bool offered = position >= 0 && position < static_cast<int>(kSpeciesCatalogue.size()) &&
                         kSpeciesCatalogue[static_cast<std::size_t>(position)].differentiatedTables;
    // Checking RadioButton1 sends toggled, which enters this method once more; by then the button
    // is checked and no further signal follows. Visibility is set afterwards, from the corrected
    // state.
    if (!offered) ui_->RadioButton1->setChecked(true);
    ui_->ComboBox3->setVisible(!ui_->RadioButton1->isChecked());
}

void TRTDialogForm::RadioButton2Click() {
    // Lets a click on RadioButton2 jump back at once when the species has no differentiated
    // tables.
    RadioButton1Click();
}

void TRTDialogForm::CancelBtnClick() {
    reject();
}

}  // namespace vovazed::ui
