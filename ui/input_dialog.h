// The input dialog: species, site index and, for the species with differentiated tables,
// the stocking level of one calculation. It checks nothing and computes nothing.
#pragma once

#include <QDialog>

#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class RTDialogForm;
}

namespace vovazed {
class CoefficientTable;
}

namespace vovazed::ui {

// What the user chose in the input dialog, to offer it again.
struct InputChoice {
    QString species;
    int siteIndex = 0;
    bool differentiated = false;
    int stockingLevelIndex = 0;
    friend bool operator==(const InputChoice&, const InputChoice&) = default;
};

class TRTDialogForm : public QDialog {
    Q_OBJECT
  public:
    explicit TRTDialogForm(QWidget* parent = nullptr);
    ~TRTDialogForm() override;

    // Hides the age caption and spin, which no calculation reads.
    void HideAge();

    // Read by the result dialog after OK.
    QString SpeciesName() const;
    int SpeciesPosition() const;    // -1 when none is selected
    QString SiteIndexItem() const;  // "Bonita 30"
    QString SiteIndexText() const;  // "30": the number of the item chosen
    QString LevelText() const;      // "" for undifferentiated tables, else "1" to "3"
    bool Differentiated() const;    // "diferencované RT" checked
    int StockingLevelIndex() const;

    InputChoice Choice() const;
    // Selects a choice made before; a species or site index the lists do not hold leaves the
    // form's default, a stocking level where the species has none is not offered.
    void Restore(const InputChoice& choice);
    // Greys the species whose coefficients are not installed, with a tooltip saying so; they
    // stay selectable.
    void MarkSpeciesWithout(const CoefficientTable& coefficients);

    // Asked on OK: the dialog closes only when it returns true (it shows what is wrong).
    std::function<bool()> acceptCheck;

    void accept() override;

    void FormCreate();
    void ComboBox1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void CancelBtnClick();

  private:
    void FillSiteIndexes();

    std::unique_ptr<Ui::RTDialogForm> ui_;
};

}  // namespace vovazed::ui
