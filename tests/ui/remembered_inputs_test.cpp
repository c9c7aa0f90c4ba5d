// What the program remembers: the inputs of the last calculation, within a run and between
// runs (a settings file of the test's own), the folders saved into and window sizes.
#include <QFileDialog>
#include <QSettings>

#include "dialog_run.h"
#include "ui/growth_chart.h"
#include "ui/settings.h"

namespace vovazed::ui::test {

namespace {

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

struct InputSeen {
    QString species;
    QString siteIndex;
    bool differentiated = false;
    int level = -1;
};

// Opens the input dialog from the main window, notes what it shows, then picks `pick` and
// presses OK, or cancels when `pick` is empty. The result dialog is closed at once.
InputSeen OpenInput(TDualListRTDlg& selection, const QString& pick = {}, int siteIndex = 0,
                    bool differentiated = false, int level = 0) {
    InputSeen seen;
    WhenModalShown<TRTDialogForm> input([&](TRTDialogForm& d) {
        seen = {d.SpeciesName(), d.SiteIndexItem(), d.Differentiated(), d.StockingLevelIndex()};
        if (pick.isEmpty()) {
            d.reject();
            return;
        }
        auto& species = Child<QComboBox>(d, "ComboBox1");
        species.setCurrentIndex(species.findText(pick));
        auto& site = Child<QComboBox>(d, "ComboBox2");
        site.setCurrentIndex(site.findText(QStringLiteral("Bonita %1").arg(siteIndex)));
        Child<QRadioButton>(d, differentiated ? "RadioButton2" : "RadioButton1").setChecked(true);
        Child<QComboBox>(d, "ComboBox3").setCurrentIndex(level);
        Child<QPushButton>(d, "OKBtn").click();
    });
    WhenModalShown<TResultRRDialog> result([](TResultRRDialog& d) { d.reject(); });
    Child<QPushButton>(selection, "OKBtn").click();
    return seen;
}

}  // namespace

class RememberedInputsTest : public QObject {
    Q_OBJECT

  private slots:
    void inputsComeBackInANewWindow() {
        const ScratchDirectory scratch;
        const SettingsScope settings;
        {
            DialogRun run;
            run.Choose({"zásoba HBK HP", "horná výška ZP", "celk.bežný prírastok"});
            run.SetSpins(40, 12);
            OpenInput(run.selection, QStringLiteral("Buk"), 24, true, 2);
        }
        // A new program run: the settings file alone carries the choices.
        DialogRun next;
        QCOMPARE(Items(Child<QListWidget>(next.selection, "DstList")),
                 (QStringList{"zásoba HBK HP", "horná výška ZP", "celk.bežný prírastok"}));
        QCOMPARE(Child<QListWidget>(next.selection, "SrcList").count(), kColumnCount - 1 - 3);
        QVERIFY(Child<QListWidget>(next.selection, "SrcList")
                    .findItems(QStringLiteral("horná výška ZP"), Qt::MatchExactly)
                    .isEmpty());
        QCOMPARE(next.selection.StartAge(), 40);
        QCOMPARE(next.selection.PeriodCount(), 12);
        QVERIFY(Child<QPushButton>(next.selection, "ExcludeBtn").isEnabled());
        const InputSeen seen = OpenInput(next.selection);
        QCOMPARE(seen.species, QStringLiteral("Buk"));
        QCOMPARE(seen.siteIndex, QStringLiteral("Bonita 24"));
        QVERIFY(seen.differentiated);
        QCOMPARE(seen.level, 2);
    }

    void withoutSettingsTheInputReopensWithinTheRun() {
        const ScratchDirectory scratch;
        UseSettingsFile(QString());
        DialogRun run;
        run.Choose({"horná výška ZP"});
        const InputSeen first = OpenInput(run.selection, QStringLiteral("Borovica"), 20);
        QCOMPARE(first.species, QStringLiteral("Smrek"));  // the form's default
        const InputSeen again = OpenInput(run.selection);
        QCOMPARE(again.species, QStringLiteral("Borovica"));
        QCOMPARE(again.siteIndex, QStringLiteral("Bonita 20"));
        // A new window of a new run starts from the form.
        DialogRun next;
        QCOMPARE(Child<QListWidget>(next.selection, "DstList").count(), 0);
    }

    void foldersAndWindowSizes() {
        const SettingsScope settings;
        QTemporaryDir folder;
        SaveFileQuestion question;
        question.filters = {QStringLiteral("Obrázok PNG (*.png)")};
        question.suffix = QStringLiteral("png");
        question.suggestedName = QStringLiteral("Smrek bonita 30");
        // With nothing saved yet: the working folder, where the result table is written.
        QCOMPARE(MakeReportSaveDialog(nullptr, question)->directory().absolutePath(),
                 QDir::current().absolutePath());
        // The folder of the last saved report is where the next save dialog starts.
        SaveFolder(QStringLiteral("reports"), folder.filePath(QStringLiteral("graf.png")));
        QCOMPARE(MakeReportSaveDialog(nullptr, question)->directory().absolutePath(),
                 QDir(folder.path()).absolutePath());
        // A report that belongs to a file is offered beside it, unless that folder is gone.
        QTemporaryDir beside;
        question.folder = beside.path();
        QCOMPARE(MakeReportSaveDialog(nullptr, question)->directory().absolutePath(),
                 QDir(beside.path()).absolutePath());
        question.folder = beside.filePath(QStringLiteral("gone"));
        QCOMPARE(MakeReportSaveDialog(nullptr, question)->directory().absolutePath(),
                 QDir(folder.path()).absolutePath());
        question.folder.clear();
        SaveFolder(QStringLiteral("tables"), folder.filePath(QStringLiteral("kopia.dbf")));
        QCOMPARE(MakeSaveDialog(nullptr)->directory().absolutePath(),
                 QDir(folder.path()).absolutePath());

        // The chart and the result window reopen at the size they were closed with.
        {
            const auto chart = SmallGrowthChart();
            chart->resize(611, 433);
            chart->reject();
        }
        QCOMPARE(SmallGrowthChart()->size(), QSize(611, 433));

        const ScratchDirectory scratch;
        {
            DialogRun run;
            run.Choose({"horná výška ZP"});
            const auto result = run.Result();
            result->resize(700, 450);
            result->reject();
        }
        DialogRun run;
        run.Choose({"horná výška ZP"});
        QCOMPARE(run.Result()->size(), QSize(700, 450));
        QVERIFY(QSettings(settings.File(), QSettings::IniFormat).contains("windows/result/size"));
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::RememberedInputsTest)
#include "remembered_inputs_test.moc"
