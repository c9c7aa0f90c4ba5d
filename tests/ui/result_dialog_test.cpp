// The result dialog: what its creation shows, its failures, the record navigator and the
// save-as copy.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <unistd.h>

#include "dialog_run.h"
#include "model/species.h"
#include "series/result_table.h"
#include "ui/record_navigator.h"

namespace vovazed::ui::test {

namespace {

// Every field of the result table, in table order. The comparison with VisibleFields is between
// ordered lists, so a field added, dropped or moved in the table has to be changed here too. The
// 24 names match the column count that visibleColumns() expects of the model.
const QStringList kAllFields{"VEK",      "HH_ZP",    "HS_ZP",      "DS_ZP",     "N_ZP",  "G_ZP",
                             "V_KSK_ZP", "V_SSK_ZP", "V_HBK_ZP",   "F_HBK_ZP",  "HS_HP", "DS_HP",
                             "N_HP",     "G_HP",     "V_HBK_HP",   "BP_HBK_HP", "HS_PP", "DS_PP",
                             "N_PP",     "V_HBK_PP", "SUM_HBK_PP", "COP_HBK",   "CBP",   "CPP"};

// Collects the labels from column 1 on. Column 0, VEK, is left out because it is shown without
// being chosen, as the rows of visibleColumns_data() expect.
QStringList AllLabels() {
    QStringList labels;
    for (int c = 1; c < kColumnCount; ++c) labels << QString::fromUtf8(kFields[c].label);
    return labels;
}

// "1" for each enabled navigator button, in button order.
QString NavigatorStates(const TResultRRDialog& dialog) {
    // The positions in the string follow the navigator's button order: first, prior, next, last,
    // five editing buttons, then refresh. "0011000001" therefore means that next, last and refresh
    // are enabled, which is the state at the first of several records.
    const auto& navigator = Child<RecordNavigator>(dialog, "DBNavigator1");
    QString states;
    for (int b = 0; b < RecordNavigator::kButtonCount; ++b)
        states += navigator.ButtonAt(RecordNavigator::Button(b))->isEnabled() ? u'1' : u'0';
    return states;
}

}  // namespace

// QtTest runs each private slot as a test, once per row of the matching _data slot where there is
// one. The dialog tests declare ScratchDirectory before DialogRun and the result, and C++ destroys
// locals in reverse, so the dialog is gone before the directory it worked in. Keep that order in
// new tests.
class ResultDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The smallest successful run: one characteristic, default inputs. It fixes the title, the
    // size limits, the silent success without prompts and the working file left in the scratch
    // directory.
    void form() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"stredná výška ZP"});
        const auto result = run.Result();
        QCOMPARE(result->windowTitle(), QStringLiteral("Vovazed ider z rastových tabuliek"));
        // Opens at the form's size, which is also its least; it can grow.
        QCOMPARE(result->size(), QSize(604, 388));
        QCOMPARE(result->minimumSize(), QSize(604, 388));
        QVERIFY(result->maximumWidth() > 604 && result->maximumHeight() > 388);
        QVERIFY(result->CalculationSucceeded());
        QVERIFY(run.prompts.shown.empty());
        QVERIFY(QFile::exists(scratch.FilePath("RAST_RAD.DBF")));
        // The window is exposed before CutTexts() looks at it, so the texts are checked in the
        // geometry they have on screen.
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        QCOMPARE(CutTexts(*result), QStringList{});
    }

    // With every characteristic the window opens as wide as its columns, within the screen.
    void opensAsWideAsItsColumns() {
        const ScratchDirectory scratch;
        DialogRun run;
        QStringList all;
        // The names are read from the selection dialog's own source list, so the test follows
        // whatever is offered there.
        const auto& offered = Child<QListWidget>(run.selection, QStringLiteral("SrcList"));
        for (int i = 0; i < offered.count(); ++i) all << offered.item(i)->text();
        // Guards the test itself: with a short or empty list the window would have few columns and
        // the width checks would prove little.
        QVERIFY(all.size() > 20);
        run.Choose(all);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        const auto& grid = Child<QTableView>(*result, QStringLiteral("DBGrid1"));
        // Hidden columns stay in the model, so they must be skipped here or the sum would be
        // larger than what the grid has to show.
        int columns = 0;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (!grid.isColumnHidden(c)) columns += grid.columnWidth(c);
        // The screen limits what can be demanded. With columns 1500 wide on an area of 1920, 1580
        // < 1920 holds and the viewport must show all 1500. On an area of 1400 the second check is
        // skipped and just the upper bound on the window's width applies. The 80 pixels leave room
        // for what surrounds the viewport.
        const QRect area = result->screen()->availableGeometry();
        // Within the screen, unless even the form's least size is wider.
        QVERIFY2(result->width() <= std::max(area.width(), result->minimumWidth()),
                 qPrintable(QString::number(result->width())));
        // Whole where the screen holds them.
        if (columns + 80 < area.width())
            QVERIFY2(
                grid.viewport()->width() >= columns,
                qPrintable(QStringLiteral("%1 < %2").arg(grid.viewport()->width()).arg(columns)));
        // The window widens for its columns but keeps the form's height.
        QCOMPARE(result->height(), 388);
    }

    // Each row pairs the labels chosen with the fields that must then be visible. VEK is in every
    // expected list although no row chooses it.
    void visibleColumns_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("one volume")
            << QStringList{"zásoba HBK HP"} << QStringList{"VEK", "V_HBK_HP"};
        // CPP is chosen before HH_ZP but expected after it: the columns follow the table's field
        // order, not the order of choosing.
        QTest::newRow("two against field order")
            << QStringList{"celk.priemerný prírastok", "horná výška ZP"}
            << QStringList{"VEK", "HH_ZP", "CPP"};
        // Choosing everything backwards is the strongest form of the same rule: the result must
        // still equal kAllFields.
        QStringList reversed = AllLabels();
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("all, reversed") << reversed << kAllFields;
    }
    // The choice decides which columns the view hides, not what the model holds. Whatever is
    // chosen, the model keeps 24 columns, and the spins (start age 30, 5 periods) give it 5 rows.
    void visibleColumns() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, visible);
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose(chosen);
        run.SetSpins(30, 5);
        const auto result = run.Result();
        const auto& grid = Child<QTableView>(*result, "DBGrid1");
        QCOMPARE(VisibleFields(grid), visible);
        QCOMPARE(grid.model()->columnCount(), 24);
        QCOMPARE(grid.model()->rowCount(), 5);
    }

    // The level index counts from zero while the label counts from one, so index 2 is expected as
    // "3" and index 0 as "1". Where differentiated is false, the expected level is a decimal
    // number written with the locale's separator.
    void labels_data() {
        QTest::addColumn<QString>("species");
        QTest::addColumn<int>("siteIndex");
        QTest::addColumn<bool>("differentiated");
        QTest::addColumn<int>("levelIndex");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("level");  // empty: no stocking level, "ZU:" hidden
        // This row and the next differ in locale alone, so a difference between "2,2" and "2.2"
        // can come from nothing but the separator.
        QTest::newRow("Smrek 30, comma") << "Smrek" << 30 << false << 0 << "sk_SK"
                                         << "2,2";
        QTest::newRow("Smrek 30, point") << "Smrek" << 30 << false << 0 << "en_US"
                                         << "2.2";
        QTest::newRow("Borovica, comma") << "Borovica" << 20 << false << 0 << "sk_SK"
                                         << "2,9";
        QTest::newRow("level 3") << "Smrek" << 30 << true << 2 << "sk_SK"
                                 << "3";
        QTest::newRow("level 1") << "Buk" << 10 << true << 0 << "en_US"
                                 << "1";
        // From catalogue position 5 on, no level is expected even though the row asks for
        // differentiated levels with index 2. Each species is run at its own minSiteIndex. The
        // position in the row name keeps the names distinct.
        for (std::size_t p = 5; p < kSpeciesCatalogue.size(); ++p) {
            const SpeciesInfo& info = kSpeciesCatalogue[p];
            const QString name = QString::fromUtf8(info.name);
            QTest::addRow("position %d, %s", int(p), qPrintable(name))
                << name << info.minSiteIndex << true << 2 << "sk_SK"
                << "";
        }
    }
    // Runs one species, site index and level through the dialog under a given locale, then checks
    // the heading labels and the number format of the grid.
    void labels() {
        QFETCH(QString, species);
        QFETCH(int, siteIndex);
        QFETCH(bool, differentiated);
        QFETCH(int, levelIndex);
        QFETCH(QString, locale);
        QFETCH(QString, level);
        // Set before the run is created, so that both the dialog and the QLocale() read further
        // down work under the row's locale.
        const LocaleScope scope{QLocale(locale)};
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"stredná výška ZP"});
        run.SetSpins(30, 5);
        run.SetInput(species, siteIndex, differentiated, levelIndex);
        const auto result = run.Result();
        // isVisible() is false for any child of a window that is not shown, so without this the
        // "ZU" check would fail for every row that has a level.
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        QCOMPARE(Child<QLabel>(*result, "Label1").text(), species);
        QCOMPARE(Child<QLabel>(*result, "Label2").text(), QString::number(siteIndex));
        QCOMPARE(Child<QLabel>(*result, "Label3").text(), level);
        QCOMPARE(Child<QLabel>(*result, "ZU").isVisible(), !level.isEmpty());
        QCOMPARE(CutTexts(*result), QStringList{});
        // The grid uses the same separator.
        const auto& grid = Child<QTableView>(*result, "DBGrid1");
        // Picks the separator that must not occur: '.' under sk_SK, ',' under en_US. All model
        // cells are searched, hidden columns included. Under en_US a comma used to group thousands
        // would fail as well.
        const QChar other = QLocale().decimalPoint() == u"," ? u'.' : u',';
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            for (int c = 0; c < grid.model()->columnCount(); ++c)
                QVERIFY(!grid.model()->index(r, c).data().toString().contains(other));
    }

    // With one period the record is both first and last, so refresh alone is enabled. With more,
    // the dialog opens on the first record, where next and last are enabled too.
    void periods_data() {
        QTest::addColumn<int>("startAge");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("navigator");  // at the first record
        QTest::newRow("one period") << 100 << 1 << "0000000001";
        QTest::newRow("five") << 30 << 5 << "0011000001";
        QTest::newRow("all") << 5 << 35 << "0011000001";
    }
    // Checks that the table has one row per period, five years apart, and that the first record is
    // current when the dialog opens.
    void periods() {
        QFETCH(int, startAge);
        QFETCH(int, periods);
        QFETCH(QString, navigator);
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"zásoba HBK HP"});
        run.SetSpins(startAge, periods);
        const auto result = run.Result();
        const auto& grid = Child<QTableView>(*result, "DBGrid1");
        QCOMPARE(grid.model()->rowCount(), periods);
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QString::number(startAge));
        // Start age 30 with 5 periods must end at 30 + 5 * 4 = 50; start age 5 with 35 periods at
        // 5 + 5 * 34 = 175.
        QCOMPARE(grid.model()->index(periods - 1, 0).data().toString(),
                 QString::number(startAge + 5 * (periods - 1)));
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(NavigatorStates(*result), navigator);
        QVERIFY(Child<QPushButton>(*result, "BitBtn2").isEnabled());
    }

    void navigatorHints_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("hint");
        // The index in this array is the button number, so the order must match
        // RecordNavigator::Button. The loop below runs to kButtonCount, so the array needs at
        // least that many entries.
        const char* hints[] = {"Prvý záznam",     "Predchádzajúci záznam", "Ďalší záznam",
                               "Posledný záznam", "Vložiť záznam",         "Zrušiť záznam",
                               "Upraviť záznam",  "Potvrdiť editáciu",     "Zrušiť editáciu",
                               "Obnoviť údaje"};
        for (int b = 0; b < RecordNavigator::kButtonCount; ++b)
            QTest::newRow(hints[b]) << b << QString::fromUtf8(hints[b]);
    }
    // The navigator is created alone, without dialog or table: the hints must be there from
    // construction.
    void navigatorHints() {
        QFETCH(int, button);
        QFETCH(QString, hint);
        RecordNavigator navigator;
        QCOMPARE(navigator.ButtonAt(RecordNavigator::Button(button))->toolTip(), hint);
    }

    // Moves: "F" first, "P" prior, "N" next, "L" last, "R" refresh, a digit: click that row.
    void navigation_data() {
        // All rows start at record 0 of five, and records count from zero, so "L" leads to 4 and
        // "LP" to 3.
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("navigator");
        QTest::newRow("next") << "N" << 1 << "1111000001";
        QTest::newRow("last") << "L" << 4 << "1100000001";
        // At either end the buttons leading further are disabled, and click() on a disabled button
        // does nothing. The extra move must therefore leave the record where it is.
        QTest::newRow("next past the end") << "LN" << 4 << "1100000001";
        QTest::newRow("prior from last") << "LP" << 3 << "1111000001";
        QTest::newRow("first") << "LF" << 0 << "0011000001";
        QTest::newRow("prior before the first") << "P" << 0 << "0011000001";
        QTest::newRow("row clicked in the grid") << "3" << 3 << "1111000001";
        // Two steps lead to record 2. Refresh must come back to that record, not to the first.
        QTest::newRow("refresh keeps the record") << "NNR" << 2 << "1111000001";
    }
    // Plays the moves one after another on a shown dialog, then checks the current row, the
    // navigator's state and that no prompt appeared.
    void navigation() {
        QFETCH(QString, moves);
        QFETCH(int, record);
        QFETCH(QString, navigator);
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"zásoba HBK HP", "horná výška ZP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        const auto& bar = Child<RecordNavigator>(*result, "DBNavigator1");
        // Remembered so that a refresh that revealed hidden columns or changed their order would
        // be noticed.
        const QStringList before = VisibleFields(grid);
        for (const QChar move : moves) {
            // The letters stand in button order, so the index found is the button number. Any
            // other character gives -1 and falls through to refresh or to a row click.
            const int button = QStringLiteral("FPNL").indexOf(move);
            if (button >= 0) {
                bar.ButtonAt(RecordNavigator::Button(button))->click();
            } else if (move == u'R') {
                bar.ButtonAt(RecordNavigator::kRefresh)->click();
            } else {
                // visualRect() answers in viewport coordinates, which is why the click goes to the
                // viewport and not to the grid. Column 0 is used because VEK is visible in every
                // choice; a hidden column would have no rectangle to click.
                const QRect cell = grid.visualRect(grid.model()->index(move.digitValue(), 0));
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
            }
        }
        QCOMPARE(grid.currentIndex().row(), record);
        QCOMPARE(NavigatorStates(*result), navigator);
        QCOMPARE(VisibleFields(grid), before);
        QVERIFY(run.prompts.shown.empty());
    }

    // The working file cannot be written: the error box comes first, then the dialog without
    // a table, and nothing can be saved or browsed.
    void failedTemplate_data() {
        // Three ways to block RAST_RAD.DBF: the name taken by a directory, the name taken by a
        // link, and a directory that accepts no new files.
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("directory of that name") << "directory";
        QTest::newRow("link to an earlier table") << "link";
        QTest::newRow("read-only directory") << "read-only";
    }
    void failedTemplate() {
        QFETCH(QString, obstacle);
        // Permission bits do not stop root, so the obstacle would not exist and the calculation
        // would succeed.
        if (obstacle == u"read-only" && geteuid() == 0)
            QSKIP("root writes into read-only directories");
        const ScratchDirectory scratch;
        const QString working = scratch.FilePath("RAST_RAD.DBF");
        if (obstacle == u"directory") {
            QVERIFY(QDir().mkdir(working));
        } else if (obstacle == u"link") {
            // A complete earlier run supplies a valid table, which is then renamed and linked to
            // under the working name. The link is thus the sole obstacle: its target exists and is
            // a proper table.
            DialogRun earlier;
            earlier.Choose({"zásoba HBK HP"});
            QVERIFY(earlier.Result()->CalculationSucceeded());
            QVERIFY(QFile::rename(working, scratch.FilePath("earlier.dbf")));
            QVERIFY(QFile::link(scratch.FilePath("earlier.dbf"), working));
        } else {
            // Without the write bit nothing can be created in the directory; the execute bit keeps
            // it possible to enter.
            QVERIFY(QFile::setPermissions(scratch.Path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        DialogRun run;
        run.Choose({"zásoba HBK HP"});
        const auto result = run.Result();
        // Restored for all three obstacles and before the first check, because a failing QCOMPARE
        // returns from the function at once and would leave the directory unwritable, with its
        // entries impossible to remove.
        QFile::setPermissions(scratch.Path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Together with the next line: one error box, and no other prompt of any kind.
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kError), 1);
        QCOMPARE(int(run.prompts.shown.size()), 1);
        QVERIFY(run.prompts.shown[0].text.endsWith(u'.'));
        // The wait cursor must be gone by the time the box appears, and no override cursor may
        // remain afterwards.
        QVERIFY(!run.prompts.shown[0].waitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!result->CalculationSucceeded());
        QCOMPARE(Child<QTableView>(*result, "DBGrid1").model()->rowCount(), 0);
        QVERIFY(!Child<QPushButton>(*result, "BitBtn2").isEnabled());
        // Even refresh is disabled here, unlike in a dialog that has a table.
        QCOMPARE(NavigatorStates(*result), QStringLiteral("0000000000"));
    }

    // typed: the name typed into the save dialog, relative to the target directory; "WORK"
    // is the working file; "LINK" a link to it; "-" cancels.
    void saveAs_data() {
        // An empty "existing" means that no target file is prepared, and an empty "written" that
        // no copy is expected. The questions and warnings are compared as whole lists, so an extra
        // box fails the row just as a missing one does.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("existing");  // content of the target before, if any
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("written");  // file that must equal the working file
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("warnings");
        const QString overwrite = QStringLiteral("Súbor už existuje ! Chceš ho prepísať ?");
        const QString self = QStringLiteral("Súbor nemôže prepísať sám seba !");
        // The typed name has no extension; the copy must appear with .dbf added.
        QTest::newRow("new name without extension")
            << "kopia" << QByteArray() << QList<bool>{} << "kopia.dbf" << QStringList{}
            << QStringList{};
        // After No the old content must survive, which saveAs() checks because "existing" is set
        // and "written" is empty.
        QTest::newRow("existing, No") << "stara.dbf" << QByteArray("old") << QList<bool>{false}
                                      << "" << QStringList{overwrite} << QStringList{};
        QTest::newRow("existing, Yes") << "stara.dbf" << QByteArray("old") << QList<bool>{true}
                                       << "stara.dbf" << QStringList{overwrite} << QStringList{};
        // Saving onto itself brings the warning alone; the overwrite question must not come first,
        // although the file exists.
        QTest::newRow("the working file")
            << "WORK" << QByteArray() << QList<bool>{} << "" << QStringList{} << QStringList{self};
        // The typed path differs from the working file's, so comparing names would not be enough
        // to recognise the file behind the link.
        QTest::newRow("the working file through a link")
            << "LINK" << QByteArray() << QList<bool>{} << "" << QStringList{} << QStringList{self};
        QTest::newRow("cancelled")
            << "-" << QByteArray() << QList<bool>{} << "" << QStringList{} << QStringList{};
    }
    // Scripts the answers to the prompts, presses the save button once, then checks the boxes
    // shown, the files on disk and that the dialog is as usable as before.
    void saveAs() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, existing);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, written);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, warnings);
        const ScratchDirectory scratch;
        // A directory separate from the scratch one, so that a listing of it shows nothing but
        // what the test or the save put there.
        QTemporaryDir targets;
        DialogRun run;
        run.Choose({"zásoba HBK HP", "horná výška ZP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        const QString working = scratch.FilePath("RAST_RAD.DBF");
        const QByteArray table = ReadAll(working);
        // An empty baseline would make the byte comparisons below meaningless.
        QVERIFY(!table.isEmpty());

        // Turns the placeholder into a full path. QFETCH made a local copy, so reassigning it does
        // not touch the data row. The "-" is kept, as it still has to be recognised below.
        if (typed == u"WORK") {
            typed = working;
        } else if (typed == u"LINK") {
            QVERIFY(QFile::link(working, targets.filePath("odkaz.dbf")));
            typed = targets.filePath("odkaz.dbf");
        } else if (typed != u"-") {
            typed = targets.filePath(typed);
        }
        // The file object closes at the end of this block, so the old content is on disk before
        // the dialog is asked to save.
        if (!existing.isEmpty()) {
            QFile file(typed);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        // An absent name stands for a cancelled dialog, which differs from an empty name.
        run.prompts.typedFileNames.push_back(typed == u"-" ? std::nullopt
                                                           : std::optional<QString>(typed));
        for (const bool answer : answers) run.prompts.confirmAnswers.push_back(answer);
        const QStringList before = VisibleFields(Child<QTableView>(*result, "DBGrid1"));

        Child<QPushButton>(*result, "BitBtn2").click();

        QCOMPARE(run.prompts.unexpected, 0);
        QCOMPARE(run.prompts.Texts(ScriptedPrompter::kConfirm), questions);
        QCOMPARE(run.prompts.Texts(ScriptedPrompter::kWarning), warnings);
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kError), 0);
        // Whatever the outcome, the working file must keep its bytes; this matters most in the two
        // rows that aim the save at the file itself.
        QCOMPARE(ReadAll(working), table);
        if (!written.isEmpty()) QCOMPARE(ReadAll(targets.filePath(written)), table);
        if (!existing.isEmpty() && written.isEmpty()) QCOMPARE(ReadAll(typed), existing);
        // Cancelling must leave no file behind, not even an empty one.
        if (typed == u"-") QCOMPARE(QDir(targets.path()).entryList(QDir::Files), QStringList{});
        const auto& grid = Child<QTableView>(*result, "DBGrid1");
        QCOMPARE(VisibleFields(grid), before);
        QCOMPARE(grid.model()->rowCount(), 5);
        QVERIFY(Child<QPushButton>(*result, "BitBtn2").isEnabled());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The target's folder does not exist, so the copy cannot be opened. That is a fault of the
    // target, not of the table: one error box, and the grid keeps its 5 rows and the save button
    // stays enabled, in contrast to damagedTableIsRefused().
    void saveAsFailure() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"zásoba HBK HP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        const QString target = scratch.FilePath("chyba/kopia.dbf");  // no such folder
        run.prompts.typedFileNames.push_back(target);
        Child<QPushButton>(*result, "BitBtn2").click();
        QCOMPARE(run.prompts.Texts(ScriptedPrompter::kError),
                 QStringList{"Chyba otvárania cieľového súboru."});
        QVERIFY(!run.prompts.shown.back().waitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!QFile::exists(target));
        const auto& grid = Child<QTableView>(*result, "DBGrid1");
        QCOMPARE(grid.model()->rowCount(), 5);
        // The parentheses are needed: the preprocessor would otherwise take the comma inside the
        // braces as separating macro arguments.
        QCOMPARE(VisibleFields(grid), (QStringList{"VEK", "V_HBK_HP"}));
        QVERIFY(Child<QPushButton>(*result, "BitBtn2").isEnabled());
    }

    // Whatever happens to RAST_RAD.DBF after the calculation, the dialog refreshes and saves
    // the table its own calculation wrote.
    void ownTableWhateverTheWorkingFileBecomes_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("another run wrote it") << "run";
        QTest::newRow("replaced by a link to another file") << "link";
        QTest::newRow("removed") << "removed";
    }
    // Changes what the working name refers to while the dialog is open, then refreshes and saves.
    // Both must still give the 5 rows and the exact bytes of the dialog's own calculation.
    void ownTableWhateverTheWorkingFileBecomes() {
        QFETCH(QString, change);
        const ScratchDirectory scratch;
        QTemporaryDir targets;
        DialogRun run;
        run.Choose({"zásoba HBK HP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        const QString working = scratch.FilePath("RAST_RAD.DBF");
        // Read before the change below; afterwards the name no longer leads to this content.
        const QByteArray own = ReadAll(working);
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        const QString firstAge = grid.model()->index(0, 0).data().toString();

        const std::filesystem::path workingPath = working.toStdString();
        // The other table is made to differ, with 100 and 2 here against 30 and 5 in the dialog's
        // run, so reading it by mistake would show in the row count, the first age or the saved
        // bytes.
        if (change == u"run") {
            SeriesGrid other;
            InitialiseGrid(other, 100);
            WriteResultTableFile(workingPath, other, 2);
        } else {
            // On Unix, removing a name leaves the data reachable for whoever has the file open,
            // and the dialog keeps its table open. That is how it can still refresh and save.
            QVERIFY(QFile::remove(working));
            if (change == u"link") {
                QFile unrelated(scratch.FilePath("unrelated.txt"));
                QVERIFY(unrelated.open(QIODevice::WriteOnly));
                unrelated.write("not a table of this calculation");
                // Closed so that the text is on disk before the link makes it reachable under the
                // working name.
                unrelated.close();
                QVERIFY(QFile::link(scratch.FilePath("unrelated.txt"), working));
            }
        }

        Child<RecordNavigator>(*result, "DBNavigator1")
            .ButtonAt(RecordNavigator::kRefresh)
            ->click();
        QCOMPARE(grid.model()->rowCount(), 5);
        QCOMPARE(grid.model()->index(0, 0).data().toString(), firstAge);

        const QString target = targets.filePath(QStringLiteral("kopia.dbf"));
        run.prompts.typedFileNames.push_back(target);
        Child<QPushButton>(*result, "BitBtn2").click();
        QCOMPARE(run.prompts.Texts(ScriptedPrompter::kError), QStringList{});
        // Compared with the bytes taken before the change, since the working file cannot serve as
        // reference any more.
        QCOMPARE(ReadAll(target), own);
    }

    // A table damaged on disk after the calculation is refused with the error box, on
    // refresh and on save-as, and never shown or copied.
    void damagedTableIsRefused_data() {
        // A dBase header for 24 fields takes 32 + 24 * 32 + 1 = 801 bytes. Size 500 therefore ends
        // inside the header, and 900 ends 99 bytes after it. A claimed count of 0 means that the
        // count in the header is left alone.
        QTest::addColumn<qint64>("size");      // the file's new size, in place
        QTest::addColumn<quint32>("claimed");  // the record count written into its header
        QTest::addColumn<bool>("refreshFirst");
        QTest::newRow("emptied, refresh") << qint64(0) << 0u << true;
        QTest::newRow("cut to 500 bytes, save") << qint64(500) << 0u << false;
        QTest::newRow("cut inside a record, refresh") << qint64(900) << 0u << true;
        QTest::newRow("cut inside a record, save") << qint64(900) << 0u << false;
        QTest::newRow("stale data after the end, save") << qint64(2000) << 0u << false;
        // The size allows 100 bytes for each of the million claimed records, so the length goes
        // along with the false count. Resizing extends the file without writing the data, so it
        // need not take up that space on disk.
        QTest::newRow("sparse, a million records, refresh")
            << qint64(801 + 100000000) << 1000000u << true;
    }
    // Damages the file the dialog has open, then reaches it by one of two ways, refresh or
    // save-as. Either way one error box is expected, the grid is emptied and no copy is made.
    void damagedTableIsRefused() {
        QFETCH(qint64, size);
        QFETCH(quint32, claimed);
        QFETCH(bool, refreshFirst);
        const ScratchDirectory scratch;
        QTemporaryDir targets;
        DialogRun run;
        run.Choose({"zásoba HBK HP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        const QString working = scratch.FilePath("RAST_RAD.DBF");
        {
            // ReadWrite keeps the content, whereas WriteOnly would truncate it. The enclosing
            // block closes the file, so the change is complete before the dialog reads it again.
            QFile file(working);  // the same file the dialog keeps open: changed in place
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (claimed != 0) {
                // The record count of a dBase file is held in bytes 4 to 7, low byte first:
                // 1000000 is 0x000F4240 and is written as 40 42 0F 00.
                QVERIFY(file.seek(4));
                const char count[4] = {char(claimed), char(claimed >> 8), char(claimed >> 16),
                                       char(claimed >> 24)};
                file.write(count, 4);
            }
            QVERIFY(file.resize(size));
        }
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        const QString target = targets.filePath(QStringLiteral("kopia.dbf"));
        // After a failed refresh the button is disabled, so a click() would do nothing; the
        // handler is called directly to show that it refuses by itself. No file name is scripted
        // for it.
        if (refreshFirst) {
            Child<RecordNavigator>(*result, "DBNavigator1")
                .ButtonAt(RecordNavigator::kRefresh)
                ->click();
            QCOMPARE(run.prompts.Count(ScriptedPrompter::kError), 1);
            QCOMPARE(grid.model()->rowCount(), 0);
            QVERIFY(!Child<QPushButton>(*result, "BitBtn2").isEnabled());
            result->BitBtn2Click();  // even if called, nothing is asked or written
        } else {
            // Here the damage is first met while saving, so a target name must be scripted. The
            // failed save also empties the grid.
            run.prompts.typedFileNames.push_back(target);
            Child<QPushButton>(*result, "BitBtn2").click();
            QCOMPARE(run.prompts.Count(ScriptedPrompter::kError), 1);
            QCOMPARE(grid.model()->rowCount(), 0);
        }
        QVERIFY(run.prompts.Texts(ScriptedPrompter::kError)[0].contains(u"damaged"));
        QVERIFY(!QFile::exists(target));
        // Hidden files are listed as well, so a partial copy under a dot name would be noticed
        // too.
        QCOMPARE(QDir(targets.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

}  // namespace vovazed::ui::test

// The test class is declared in a .cpp file with Q_OBJECT, so the .moc output has to be included
// below, after the class definition.
VOVAZED_UI_TEST_MAIN(vovazed::ui::test::ResultDialogTest)
#include "result_dialog_test.moc"
