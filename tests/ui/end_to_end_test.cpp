// One calculation as a user runs it: the selection dialog's OK, the input dialog's OK, and
// the result grid read back from the table file, against the series computed directly.
#include <QFile>
#include <QLocale>

#include <cmath>

#include "dialog_run.h"
#include "series/series.h"

namespace vovazed::ui::test {

namespace {

// Sends one real key click per step, so the value moves by whatever the spin itself does on an
// arrow key. The sign picks the key: 5 presses Up five times, -30 presses Down thirty times, and 0
// only moves the focus.
void PressArrow(ArrowSpinBox& spin, int steps) {
    spin.setFocus();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(&spin, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// Snapshot of the result dialog, filled in the callback while the dialog is open, because the
// dialog is closed there and the checks run afterwards.
struct Shown {
    QStringList fields;             // visible columns
    std::vector<QStringList> rows;  // their texts
    bool saveEnabled = false;
};

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this with calculation() by the _data suffix and runs that slot once for each
    // row.
    void calculation_data() {
        QTest::addColumn<int>("siteIndex");
        QTest::addColumn<bool>("differentiated");
        QTest::addColumn<int>("levelIndex");
        QTest::addColumn<int>("startAge");
        QTest::addColumn<int>("periods");
        QTest::addColumn<double>("stockingLevel");
        QTest::newRow("Smrek 30, undifferentiated, 30 + 5 periods")
            << 30 << false << 0 << 30 << 5 << 2.2;
        // Level indexes count from 0, so 1 picks "zásobová úroveň 2". The 2.0 never goes into a
        // dialog: it is the stocking level the dialogs have to arrive at.
        QTest::newRow("Smrek 24, level 2, 5 + 35 periods") << 24 << true << 1 << 5 << 35 << 2.0;
    }
    void calculation() {
        QFETCH(int, siteIndex);
        QFETCH(bool, differentiated);
        QFETCH(int, levelIndex);
        QFETCH(int, startAge);
        QFETCH(int, periods);
        QFETCH(double, stockingLevel);
        const ScratchDirectory scratch;
        ScriptedPrompter prompts;
        const Coefficients coefficients{CoefficientTable::BuiltIn(), QString()};
        TDualListRTDlg selection(prompts, coefficients);
        selection.show();
        QVERIFY(QTest::qWaitForWindowActive(&selection));

        Child<QPushButton>(selection, "IncAllBtn").click();
        // Presses are counted from spins standing at 5 and 35. Start age 30 takes (30 - 5) / 5 = 5
        // presses up, and 5 periods take 5 - 35 = -30, thirty down. The second row needs none.
        PressArrow(Child<ArrowSpinBox>(selection, "SpinEdit1"), (startAge - 5) / 5);
        PressArrow(Child<ArrowSpinBox>(selection, "SpinEdit2"), periods - 35);

        // Both callbacks must be in place before Return is pressed on the selection dialog, since
        // the modal dialogs open and close within that key press.
        WhenModalShown<TRTDialogForm> input([&](TRTDialogForm& d) {
            auto& site = Child<QComboBox>(d, "ComboBox2");
            site.setCurrentIndex(site.findText(QStringLiteral("Bonita %1").arg(siteIndex)));
            if (differentiated) {
                Child<QRadioButton>(d, "RadioButton2").click();
                Child<QComboBox>(d, "ComboBox3").setCurrentIndex(levelIndex);
            }
            QTest::keyClick(&d, Qt::Key_Return);
        });
        Shown shown;
        WhenModalShown<TResultRRDialog> result([&](TResultRRDialog& d) {
            const auto& grid = Child<QTableView>(d, "DBGrid1");
            shown.fields = VisibleFields(grid);
            for (int r = 0; r < grid.model()->rowCount(); ++r) {
                QStringList texts;
                // Hidden columns are skipped, so position c in a row belongs to the same column as
                // position c in shown.fields.
                for (int c = 0; c < grid.model()->columnCount(); ++c)
                    if (!grid.isColumnHidden(c))
                        texts << grid.model()->index(r, c).data().toString();
                shown.rows.push_back(texts);
            }
            shown.saveEnabled = Child<QPushButton>(d, "BitBtn2").isEnabled();
            // Closes the result dialog; until it is gone the key press that started the run cannot
            // return.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::keyClick(&selection, Qt::Key_Return);
        // Without the Ran() checks a dialog that never opened would show up only as an empty grid
        // further down.
        QVERIFY(input.Ran());
        QVERIFY(result.Ran());
        QVERIFY(prompts.shown.empty());
        QVERIFY(shown.saveEnabled);

        RunRequest request;
        request.speciesName = "Smrek";
        request.species = SpeciesCodeOf(request.speciesName);
        request.siteIndex = siteIndex;
        request.stockingLevel = stockingLevel;
        request.startAge = startAge;
        request.periodCount = periods;
        const SeriesGrid expected = ComputeSeries(GrowthModel(coefficients.table), request);

        QCOMPARE(int(shown.fields.size()), kColumnCount);
        QCOMPARE(int(shown.rows.size()), periods);
        const QString point = QLocale().decimalPoint();
        for (int r = 0; r < periods; ++r) {
            for (int c = 0; c < kColumnCount; ++c) {
                const FieldInfo& field = kFields[c];
                QCOMPARE(shown.fields[c], QString::fromUtf8(field.name));
                const QString text = shown.rows[std::size_t(r)][c];
                const QStringList parts = text.split(point);
                // Exactly the field's decimals, and the value rounded to them.
                QCOMPARE(parts.size() == 2 ? int(parts[1].size()) : 0, field.decimals);
                const double value = QString(text).replace(point, ".").toDouble();
                // Half a unit of the last shown decimal: 0.05 for a field with one decimal. The
                // 1e-9 absorbs binary rounding when a value lies right on the half.
                const double tolerance = 0.5 * std::pow(10.0, -field.decimals) + 1e-9;
                if (std::abs(value - expected(r, c)) > tolerance)
                    QFAIL(qPrintable(QStringLiteral("age %1, %2: shows %3, series has %4")
                                         .arg(expected(r, 0))
                                         .arg(QString::fromUtf8(field.name), text)
                                         .arg(expected(r, c), 0, 'f', 6)));
            }
        }
        // The selection dialog stays, with its lists and spins as they were.
        QVERIFY(selection.isVisible());
        // One less than the grid has, because the age in column 0 is not offered for choosing.
        QCOMPARE(int(selection.ChosenCharacteristics().size()), kColumnCount - 1);
        QCOMPARE(selection.StartAge(), startAge);
        QCOMPARE(selection.PeriodCount(), periods);
        // Each period adds 100 bytes, so 5 periods give 1302 and 35 give 4302; a lost or doubled
        // record changes the size.
        QCOMPARE(QFile(scratch.FilePath("RAST_RAD.DBF")).size(), 801 + 100 * periods + 1);
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::EndToEndTest)
#include "end_to_end_test.moc"
