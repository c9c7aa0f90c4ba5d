// The input dialog: species, site index and, for the species with differentiated tables,
// the stocking level of one calculation. It checks nothing and computes nothing.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class RTDialogForm;
}

namespace vovazed::ui {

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
    bool Differentiated() const;    // "diferencované RT" checked
    int StockingLevelIndex() const;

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
