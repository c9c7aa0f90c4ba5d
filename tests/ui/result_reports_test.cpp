// The result dialog's reports: the buttons "Graf ...", "Export ..." and "Tlačiť ...", where
// they sit and what they write.
#include <QChartView>
#include <QDir>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QTableView>

#include "dialog_run.h"
#include "series/csv_export.h"
#include "ui/growth_chart.h"

namespace vovazed::ui::test {

namespace {

// Sets an environment variable for the life of the object.
class EnvironmentScope {
  public:
    // Members are initialised in declaration order before the body runs, so the old value is read
    // before qputenv() replaces it. qgetenv() returns an empty array both for an unset variable
    // and for an empty one, hence the separate flag. The name is kept as a bare pointer and must
    // outlive the object, as a string literal does.
    EnvironmentScope(const char* name, const QByteArray& value)
        : name_(name), previous_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    // A variable that did not exist before is removed again; putting back the empty previous_
    // would leave it set but empty.
    ~EnvironmentScope() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    QByteArray previous_;
    bool had_;
};

// The order counts: the geometry test pairs entry i with texts[i], so "BitBtn3" goes with "&Graf
// ...", "BitBtn4" with "&Export ..." and "BitBtn5" with "&Tlačiť ...".
const char* const kReportButtons[] = {"BitBtn3", "BitBtn4", "BitBtn5"};

}  // namespace

// Each test declares its scratch folder before the DialogRun and takes the result dialog last.
// Locals are destroyed in reverse order, so the dialog goes first and the folder outlives
// everything that may still use files in it. Keep that order in new tests.
class ResultReportsTest : public QObject {
    Q_OBJECT

  private slots:
    void buttonsBesideTheControlsTheyMustNotMove() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP"});
        const auto result = run.Result();
        const auto& save = Child<QPushButton>(*result, "BitBtn2");
        QCOMPARE(save.geometry(), QRect(440, 48, 121, 33));
        QCOMPARE(Child<QTableView>(*result, "DBGrid1").geometry(), QRect(24, 88, 553, 233));
        QCOMPARE(Child<QPushButton>(*result, "CancelBtn").geometry(), QRect(270, 348, 77, 27));
        QCOMPARE(Child<QWidget>(*result, "DBNavigator1").geometry(), QRect(24, 56, 240, 25));

        const QStringList texts{"&Graf ...", "&Export ...", "&Tlačiť ..."};
        // Starts with the five older controls and gains each report button once it has passed, so
        // the second button is also compared with the first, and the third with both.
        QList<QRect> taken;
        for (const char* name : {"Bevel1", "DBNavigator1", "BitBtn2", "DBGrid1", "CancelBtn"})
            taken << Child<QWidget>(*result, name).geometry();
        for (int i = 0; i < 3; ++i) {
            const auto& button = Child<QPushButton>(*result, kReportButtons[i]);
            QCOMPARE(button.text(), texts[i]);
            QCOMPARE(button.height(), save.height());
            QCOMPARE(button.font(), save.font());
            QVERIFY(!button.icon().isNull());
            QVERIFY(button.isEnabled());
            // A child's geometry() is relative to its parent, so the dialog's rectangle is built
            // at the origin; its own geometry() would carry its position on the screen.
            QVERIFY(QRect(QPoint(0, 0), result->size()).contains(button.geometry()));
            for (const QRect& other : taken)
                QVERIFY2(!button.geometry().intersects(other), kReportButtons[i]);
            taken << button.geometry();
        }
    }

    void buttonsNeedACalculation() {
        const ScratchDirectory scratch;
        // A folder holding the table's name cannot be opened as a file, so the write fails
        // whatever rights the user has. It has to be there before the dialog runs.
        QVERIFY(QDir().mkdir(scratch.FilePath("RAST_RAD.DBF")));  // the table cannot be written
        DialogRun run;
        run.Choose({"horná výška ZP"});
        const auto result = run.Result();
        // A failed calculation still yields a dialog, which is why the buttons can be looked up
        // and found disabled.
        QVERIFY(!result->CalculationSucceeded());
        for (const char* name : kReportButtons)
            QVERIFY(!Child<QPushButton>(*result, name).isEnabled());
    }

    // typed: name typed into the save dialog, in the target folder; "WORK" is the working
    // table, "-" cancels.
    void exportCsv_data() {
        // The values streamed into each row below must follow the order of these columns, and
        // exportCsv() fetches them by exactly these names and types.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("written");  // the decimal mark written, -1 for nothing
        QTest::addColumn<QStringList>("warnings");
        // The enum travels as int, which QtTest can store without registration and which leaves -1
        // free to mean that no file is written.
        const int point = int(DecimalMark::kPoint), comma = int(DecimalMark::kComma);
        QTest::newRow("point, name without extension")
            << "en_GB"
            << "tabulka" << 0 << QByteArray() << QList<bool>{} << point << QStringList{};
        QTest::newRow("Slovak locale, comma")
            << "sk_SK"
            << "tabulka.csv" << 1 << QByteArray() << QList<bool>{} << comma << QStringList{};
        QTest::newRow("existing, No")
            << "sk_SK"
            << "tabulka.csv" << 1 << QByteArray("old") << QList<bool>{false} << -1 << QStringList{};
        // Filter 0 under a Slovak locale yields the decimal point: the filter picked in the save
        // dialog decides, while the locale only preselects one.
        QTest::newRow("existing, Yes") << "sk_SK"
                                       << "tabulka.csv" << 0 << QByteArray("old")
                                       << QList<bool>{true} << point << QStringList{};
        // The table exists already, yet the row scripts no answer: the export must refuse with the
        // warning and not ask whether to overwrite.
        QTest::newRow("the working table") << "sk_SK"
                                           << "WORK" << 1 << QByteArray() << QList<bool>{} << -1
                                           << QStringList{"Súbor nemôže prepísať sám seba !"};
        QTest::newRow("cancelled")
            << "sk_SK"
            << "-" << 0 << QByteArray() << QList<bool>{} << -1 << QStringList{};
    }
    void exportCsv() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QByteArray, existing);
        QFETCH(QList<bool>, answers);
        QFETCH(int, written);
        QFETCH(QStringList, warnings);
        const ScratchDirectory scratch;
        QTemporaryDir targets;
        const QLocale previous;
        // Set before the dialogs are built, since the filter offered first is expected to follow
        // the default locale.
        QLocale::setDefault(QLocale(locale));
        DialogRun run;
        run.Choose({"zásoba HBK HP", "horná výška ZP"});
        run.SetSpins(30, 5);
        run.SetInput(QStringLiteral("Smrek"), 30);
        const auto result = run.Result();
        const QString working = scratch.FilePath("RAST_RAD.DBF");
        // The table's bytes after the calculation, compared again after the click: no row of the
        // data, not even "WORK", may change them.
        const QByteArray table = ReadAll(working);
        // Exports go to a folder of their own, apart from the working table, so the cancelled row
        // can demand that it holds no file at all.
        QString path = typed == u"WORK" ? working : targets.filePath(typed);
        if (!existing.isEmpty()) {
            // The QFile closes at the end of this block, which flushes the old bytes to disk
            // before the export meets the file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        // The path is passed on exactly as typed, without adding an extension. All answers must be
        // queued before the click, because the questions come up while click() is still running.
        run.prompts.typedReportFiles.push_back(
            typed == u"-" ? std::nullopt : std::optional(SaveFileAnswer{path, filter}));
        for (const bool answer : answers) run.prompts.confirmAnswers.push_back(answer);

        Child<QPushButton>(*result, "BitBtn4").click();
        // Restored before the checks below: a failed QCOMPARE returns from the function at once
        // and would leave the row's locale to the following tests.
        QLocale::setDefault(previous);

        QCOMPARE(run.prompts.unexpected, 0);
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kError), 0);
        QCOMPARE(run.prompts.Texts(ScriptedPrompter::kWarning), warnings);
        // One question per scripted answer, so rows with an empty list also prove that nothing was
        // asked.
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kConfirm), int(answers.size()));
        QCOMPARE(run.prompts.reportQuestions.size(), std::size_t{1});
        QCOMPARE(run.prompts.reportQuestions[0].selectedFilter, locale == u"sk_SK" ? 1 : 0);
        QCOMPARE(run.prompts.reportQuestions[0].suggestedName, QStringLiteral("Smrek bonita 30"));
        QCOMPARE(ReadAll(working), table);
        // Only now does the test's path get the extension the export is expected to add: "tabulka"
        // was typed, "tabulka.csv" is read.
        if (!path.endsWith(u".csv") && typed != u"WORK") path += QStringLiteral(".csv");
        if (written >= 0) {
            // The whole file is compared with a series computed afresh from the same request. The
            // literal lines after it pin the format itself: a decimal comma goes with semicolons,
            // a decimal point with commas, and the columns keep their own order although "zásoba
            // HBK HP" was chosen first.
            const SeriesGrid grid = ComputeSeries(GrowthModel(), result->Request());
            const std::string csv = SeriesCsv(result->Request(), grid, DecimalMark(written));
            QCOMPARE(ReadAll(path).toStdString(), csv);
            QVERIFY(ReadAll(path).contains(
                written == int(DecimalMark::kComma)
                    ? "VEK [roky];horná výška ZP [m];zásoba HBK HP [m³/ha]\r\n30;12,7;111\r\n"
                    : "VEK [roky],horná výška ZP [m],zásoba HBK HP [m³/ha]\r\n30,12.7,111\r\n"));
        } else if (!existing.isEmpty()) {
            QCOMPARE(ReadAll(path), existing);
        } else if (typed != u"WORK") {
            // Only the cancelled row gets here: nothing written, no old file and not the working
            // table.
            QCOMPARE(QDir(targets.path()).entryList(QDir::Files), QStringList{});
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void exportFailureShowsTheErrorBox() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP"});
        const auto result = run.Result();
        const QString target = scratch.FilePath("chyba/tabulka.csv");  // no such folder
        run.prompts.typedReportFiles.push_back(SaveFileAnswer{target, 0});
        Child<QPushButton>(*result, "BitBtn4").click();
        const QStringList errors = run.prompts.Texts(ScriptedPrompter::kError);
        // Checked before errors[0] is read; on a different count QCOMPARE returns and the index is
        // never used.
        QCOMPARE(errors.size(), 1);
        // Only the fixed parts of the sentence are compared; the reason after the colon is left
        // open.
        QVERIFY2(errors[0].startsWith(QStringLiteral("Súbor „")) &&
                     errors[0].contains(QStringLiteral("chyba/tabulka.csv“ sa nedá zapísať: ")),
                 qPrintable(errors[0]));
        QVERIFY(errors[0].endsWith(u'.'));
        QVERIFY(!run.prompts.shown.back().waitCursor);
        QVERIFY(!QFile::exists(target));
        // A failed export leaves the result itself valid.
        QVERIFY(result->CalculationSucceeded());
    }

    // Four characteristics give three charts, since the two heights share "Výšky". The charts have
    // an order of their own: "počet stromov ZP" is chosen first but its chart comes second.
    void chartOfTheChosenCharacteristics() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"počet stromov ZP", "horná výška ZP", "zásoba HBK HP", "stredná výška ZP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        const QString picture = scratch.FilePath("graf.svg");
        run.prompts.typedReportFiles.push_back(SaveFileAnswer{picture, 0});
        QStringList titles;
        // Has to exist before the click, which does not return while the modal chart is open. The
        // handler saves the picture, using the answer queued above, and then closes the chart with
        // reject() so that the test can go on.
        WhenModalShown<GrowthChartDialog> act([&](GrowthChartDialog& chart) {
            for (QChartView* view : chart.ChartViews()) titles << view->chart()->title();
            chart.SaveSvgButton()->click();
            chart.reject();
        });
        Child<QPushButton>(*result, "BitBtn3").click();
        QVERIFY(act.Ran());
        QCOMPARE(titles, (QStringList{"Výšky", "Počty stromov", "Zásoby a produkcia"}));
        QCOMPARE(run.prompts.unexpected, 0);
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kError), 0);
        QCOMPARE(run.prompts.reportQuestions.at(0).suffix, QStringLiteral("svg"));
        QVERIFY(ReadAll(picture).contains("<svg"));
    }

    void printWithoutPrinterWritesPdf() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        const ScratchDirectory scratch;
        // Sends the PDF, expected in the home folder, into the scratch folder. Declared before the
        // DialogRun, it stays in force until the dialogs are gone.
        const EnvironmentScope home("HOME", QFile::encodeName(scratch.Path()));
        DialogRun run;
        run.Choose({"horná výška ZP", "počet stromov ZP"});
        run.SetSpins(30, 5);
        run.SetInput(QStringLiteral("Smrek"), 30);
        const auto result = run.Result();
        WhenModalShown<QPrintDialog> act([](QPrintDialog& dialog) { dialog.accept(); });
        Child<QPushButton>(*result, "BitBtn5").click();
        QVERIFY(act.Ran());
        QCOMPARE(run.prompts.shown.size(), std::size_t{0});
        const QString pdf = scratch.FilePath("Smrek bonita 30.pdf");
        QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
        QProcess text;
        // The final "-" makes pdftotext write to standard output. Where the tool is not installed,
        // waitForFinished() returns false and the test fails.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(page.contains(QStringLiteral("Drevina: Smrek")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("stromov")));  // the title of N_ZP
        QVERIFY(!page.contains(QStringLiteral("zásoba")));  // only the visible columns
    }
};

}  // namespace vovazed::ui::test

// The Q_OBJECT class lives in a .cpp file, so its moc output is included right after this line;
// without it the meta-object code would be missing at link time.
VOVAZED_UI_TEST_MAIN(vovazed::ui::test::ResultReportsTest)
#include "result_reports_test.moc"
