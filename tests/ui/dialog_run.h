// The three dialogs of one calculation, set up as a user leaves them before the result
// dialog is created.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <memory>

#include "model/growth_model.h"
#include "series/series.h"
#include "ui/arrow_spin_box.h"
#include "ui/growth_chart.h"
#include "ui/input_dialog.h"
#include "ui/result_dialog.h"
#include "ui/selection_dialog.h"
#include "ui/series_fields.h"
#include "ui_test_support.h"

namespace vovazed::ui::test {

struct DialogRun {
    ScriptedPrompter prompts;
    Coefficients coefficients{CoefficientTable::BuiltIn(),
                              QStringLiteral("/data/vovazed-ider/koeficienty.csv")};
    TDualListRTDlg selection{prompts, coefficients};
    TRTDialogForm input{&selection};

    // Moves the labels one by one, so that the chosen list keeps their order.
    void Choose(const QStringList& labels) {
        auto& source = Child<QListWidget>(selection, "SrcList");
        for (const QString& label : labels) {
            source.clearSelection();
            source.findItems(label, Qt::MatchExactly).value(0)->setSelected(true);
            Child<QPushButton>(selection, "IncludeBtn").click();
        }
    }
    void SetSpins(int startAge, int periods) {
        Child<ArrowSpinBox>(selection, "SpinEdit1").setValue(startAge);
        Child<ArrowSpinBox>(selection, "SpinEdit2").setValue(periods);
    }
    void SetInput(const QString& species, int siteIndex, bool differentiated = false,
                  int levelIndex = 0) {
        auto& list = Child<QComboBox>(input, "ComboBox1");
        list.setCurrentIndex(list.findText(species));
        auto& site = Child<QComboBox>(input, "ComboBox2");
        site.setCurrentIndex(site.findText(QStringLiteral("Bonita %1").arg(siteIndex)));
        Child<QRadioButton>(input, differentiated ? "RadioButton2" : "RadioButton1")
            .setChecked(true);
        Child<QComboBox>(input, "ComboBox3").setCurrentIndex(levelIndex);
    }
    // The result dialog of the request the two dialogs' fields make, as their OK opens it.
    std::unique_ptr<TResultRRDialog> Result() {
        const assessment::Read<RunRequest> read =
            ReadSeriesFields(SeriesFieldTexts(selection, input));
        if (!read) qFatal("fields refused: %s", read.failure->error.english.c_str());
        return std::make_unique<TResultRRDialog>(*read.value, prompts, coefficients.table,
                                                 &selection);
    }
};

// Titles of the grid's visible columns, left to right.
inline QStringList VisibleFields(const QTableView& grid) {
    QStringList names;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            names << grid.model()->headerData(c, Qt::Horizontal).toString();
    return names;
}

// A small growth chart (spruce, site index 30, ages 30 to 50, top height) that asks nothing.
inline std::unique_ptr<GrowthChartDialog> SmallGrowthChart() {
    RunRequest q;
    q.species = 1;
    q.speciesName = "Smrek";
    q.siteIndex = 30;
    q.startAge = 30;
    q.periodCount = 5;
    q.characteristics = {"horná výška ZP"};
    const ReportPrompts none{
        [](QWidget*, const SaveFileQuestion&) { return std::optional<SaveFileAnswer>(); },
        [](QWidget*, const QString&) {}};
    return std::make_unique<GrowthChartDialog>(q, ComputeSeries(GrowthModel(), q), none);
}

}  // namespace vovazed::ui::test
