// Coefficients installed from the missing-coefficients warning, and the coefficient file's
// errors as the user reads them.
#include <QAbstractItemView>
#include <QFile>
#include <QTextStream>

#include "dialog_run.h"
#include "model/coefficient_file.h"
#include "ui/coefficient_install.h"

namespace vovazed::ui::test {

namespace {

// The lines of the synthetic test blocks that belong to one species code, with the header.
QByteArray TestBlock(int code) {
    // VOVAZED_TEST_DATA has to expand to a string literal, since it is joined to the file name at
    // compile time.
    QFile file(QStringLiteral(VOVAZED_TEST_DATA "/test_blocks.csv"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("no test blocks");
    QByteArray block = "code,k,value\n";
    // The comma belongs to the prefix: "1," matches the rows of code 1 but not those of code 10.
    const QByteArray prefix = QByteArray::number(code) + ',';
    // The pieces lose their newline in the split, so it is put back for each kept line. The empty
    // piece after a final newline does not match the prefix and is dropped.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix)) block += line + '\n';
    return block;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too; otherwise a test could go on with a truncated
    // coefficient file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The main window with a data directory of its own; the user picks fir in the input dialog.
struct FirRun {
    // Members are built in the order declared: the path in coefficients needs data, and selection
    // needs prompts and coefficients. Reordering them would use objects not yet constructed.
    QTemporaryDir data;
    ScriptedPrompter prompts;
    // The directory "dáta" is not created here, so a test that wants an installed file beforehand
    // must make it. The accented letter takes a non-ASCII path through the install.
    Coefficients coefficients{CoefficientTable::BuiltIn(), data.filePath("dáta/koeficienty.csv")};
    TDualListRTDlg selection{prompts, coefficients};
    // These four are filled in by the dialog handlers during Run and read by the tests afterwards.
    // They keep their defaults when a dialog is never shown, which is how a test sees that no
    // result appeared.
    bool firGreyed = false;
    QString firTooltip;
    bool resultShown = false;
    QString resultSpecies;

    void Run() {
        Child<QPushButton>(selection, "IncAllBtn").click();
        // Both handlers are set up before the last click, because a modal dialog holds up the code
        // that opened it until it is closed.
        WhenModalShown<TRTDialogForm> input([this](TRTDialogForm& d) {
            auto& species = Child<QComboBox>(d, "ComboBox1");
            const int fir = species.findText(QStringLiteral("Jedľa"));
            // The colour and tooltip are read before OK is clicked, so they show the state before
            // any install. If the species were not found, fir would be -1 and both would come back
            // empty.
            firGreyed = species.itemData(fir, Qt::ForegroundRole).isValid();
            firTooltip = species.itemData(fir, Qt::ToolTipRole).toString();
            species.setCurrentIndex(fir);
            Child<QPushButton>(d, "OKBtn").click();
        });
        WhenModalShown<TResultRRDialog> result([this](TResultRRDialog& d) {
            resultShown = d.CalculationSucceeded();
            resultSpecies = QString::fromStdString(d.Request().speciesName);
            // Closing the result dialog ends its modal loop, so that the click that started the
            // run can return.
            d.reject();
        });
        Child<QPushButton>(selection, "OKBtn").click();
    }
};

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". Tests that
// write files make their own temporary directories, so no test depends on another having run.
class CoefficientInstallTest : public QObject {
    Q_OBJECT

  private slots:
    void goodFileIsMergedInstalledAndTheCalculationGoesOn() {
        const ScratchDirectory scratch;
        FirRun run;
        // Another species' block installed before.
        QVERIFY(QDir().mkpath(QFileInfo(run.coefficients.installFile).absolutePath()));
        // Written after the window was constructed, so its constructor cannot have read this
        // block.
        Write(run.coefficients.installFile, TestBlock(6));
        const QString picked = scratch.FilePath("jedla.csv");
        Write(picked, TestBlock(3));
        run.prompts.installAnswers = {true};
        run.prompts.pickedCoefficientFiles = {picked};
        run.Run();

        QVERIFY(run.firGreyed);
        QCOMPARE(run.firTooltip, QStringLiteral("Koeficienty tejto dreviny nie sú nainštalované"));
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kWarning), 1);
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kOpenCoefficients), 1);
        // Comparing the texts instead of a count makes a failure print the unexpected error
        // message.
        QCOMPARE(run.prompts.Texts(ScriptedPrompter::kError), QStringList{});
        QCOMPARE(run.prompts.unexpected, 0);
        // The calculation went on with the new coefficients, without a restart.
        QVERIFY(run.resultShown);
        QCOMPARE(run.resultSpecies, QStringLiteral("Jedľa"));
        QVERIFY(QFile::exists(scratch.FilePath("RAST_RAD.DBF")));
        QVERIFY(run.selection.CurrentCoefficients().table.CanCompute(3));

        // The installed file holds both blocks, exactly as the files gave them.
        const CoefficientTable installed =
            LoadCoefficientFile(QFile::encodeName(run.coefficients.installFile).toStdString());
        // mid(13) cuts the second block's header, "code,k,value" and its newline being 13 bytes,
        // so the joined text has one header at the top.
        const CoefficientTable expected =
            ParseCoefficients((TestBlock(6) + TestBlock(3).mid(13)).toStdString(), "expected");
        // Elements are numbered from 1, so the loop includes kTableElements itself.
        for (int e = 1; e <= kTableElements; ++e)
            QCOMPARE(installed.Element(e), expected.Element(e));
        // Code 8 is the control: neither source file has it, so the merge must not report it.
        QVERIFY(installed.HasBlock(3) && installed.HasBlock(6) && !installed.HasBlock(8));
        // QDir::Hidden is needed because the temporary name begins with a dot; without it a
        // leftover file would not be listed and the check would pass regardless.
        QVERIFY(!QDir(QFileInfo(run.coefficients.installFile).absolutePath())
                     .entryList(QDir::Files | QDir::Hidden)
                     .join(u' ')
                     .contains(QStringLiteral(".vovazed-ider-")));
    }

    void badFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a number")
            << QByteArray("code,k,value\n3,1,abc\n") << "Riadok 2: hodnota „abc“ nie je číslo.";
        QTest::newRow("incomplete block") << QByteArray("# fir\ncode,k,value\n3,1,0.5\n")
                                          << "Riadok 3: blok kódu dreviny 3 je neúplný: chýba k = "
                                             "2 (blok potrebuje k = 1 až 101).";
        QTest::newRow("no header")
            << QByteArray("3,1,0.5\n") << "Riadok 1: chýba hlavička „code,k,value“.";
    }
    void badFileChangesNothing() {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const ScratchDirectory scratch;
        FirRun run;
        QVERIFY(QDir().mkpath(QFileInfo(run.coefficients.installFile).absolutePath()));
        const QByteArray before = TestBlock(6);
        Write(run.coefficients.installFile, before);
        const QString picked = scratch.FilePath("zly.csv");
        Write(picked, file);
        run.prompts.installAnswers = {true};
        run.prompts.pickedCoefficientFiles = {picked};
        run.Run();

        const QStringList errors = run.prompts.Texts(ScriptedPrompter::kError);
        QCOMPARE(errors.size(), 1);
        // The two-argument arg() fills both places in one pass, so a percent sign in the path or
        // reason is not taken for a placeholder.
        QCOMPARE(errors[0], QStringLiteral("Súbor koeficientov sa nedá nainštalovať, nič sa "
                                           "nezmenilo.\nSúbor: %1\n%2")
                                .arg(picked, reason));
        // The raw bytes are compared, so even a rewrite with equal values would fail.
        QCOMPARE(ReadAll(run.coefficients.installFile), before);
        QVERIFY(!run.selection.CurrentCoefficients().table.CanCompute(3));
        QVERIFY(!run.resultShown);
        QVERIFY(!QFile::exists(scratch.FilePath("RAST_RAD.DBF")));
    }

    // A block in use from a shared data directory is kept when the user's file is first made.
    void withoutAnInstalledFileTheBlocksInUseAreKept() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("jedla.csv"));
        Write(source, TestBlock(3));
        const CoefficientTable shared = ParseCoefficients(TestBlock(6).toStdString(), "shared");
        // The "user" directory does not exist yet; the install has to create it.
        const QString target = dir.filePath(QStringLiteral("user/koeficienty.csv"));
        const CoefficientTable result = InstallCoefficientFile(source, target, shared);
        QVERIFY(result.HasBlock(3) && result.HasBlock(6) && !result.HasBlock(8));
        const CoefficientTable reread =
            LoadCoefficientFile(QFile::encodeName(target).toStdString());
        for (int e = 1; e <= kTableElements; ++e) QCOMPARE(reread.Element(e), result.Element(e));
        // The loop would also pass if the result and its file had lost the same values, so one
        // element is compared with the table passed in.
        QCOMPARE(reread.Element(198), shared.Element(198));
    }

    void warningWithoutInstallingComputesNothing() {
        const ScratchDirectory scratch;
        FirRun run;
        // No file is queued for picking, as the open dialog must not be reached.
        run.prompts.installAnswers = {false};
        run.Run();
        QCOMPARE(run.prompts.Count(ScriptedPrompter::kOpenCoefficients), 0);
        QVERIFY(!run.resultShown);
        QVERIFY(!QFile::exists(run.coefficients.installFile));
    }

    // What the start-up box says of a damaged installed file: Slovak, with file, line and
    // reason; long offending texts cut, control characters escaped.
    void slovakMessages_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fields") << QByteArray("code,k,value\n3,1\n")
                                << "Riadok 2: riadok má mať 3 polia (code,k,value), má 2.";
        QTest::newRow("code") << QByteArray("code,k,value\nx\t1,1,1\n")
                              << "Riadok 2: kód dreviny „x\\t1“ nie je celé číslo.";
        QTest::newRow("unknown code")
            << QByteArray("code,k,value\n2,1,1\n")
            << "Riadok 2: neznámy kód dreviny 2 (bloky patria kódom 1, 3, 4, 6, 7, 8, 9 a 10).";
        // The comma ends the \x01 escape; a hexadecimal digit directly after it would be read as
        // part of the escape.
        QTest::newRow("k") << QByteArray("code,k,value\n3,a\x01,1\n")
                           << "Riadok 2: k „a\\x01“ nie je celé číslo.";
        QTest::newRow("k range") << QByteArray("code,k,value\n4,56,1\n")
                                 << "Riadok 2: k = 56 je mimo rozsahu 1 až 55 pre kód dreviny 4.";
        // The value has 301 characters; the message shows the first 40 and an ellipsis, so the x
        // that makes it invalid is itself cut off.
        QTest::newRow("long value")
            << QByteArray("code,k,value\n3,1," + QByteArray(300, '9') + "x\n")
            << "Riadok 2: hodnota „" + QString(40, u'9') + "…“ nie je číslo.";
        QTest::newRow("infinite") << QByteArray("code,k,value\n3,1,inf\n")
                                  << "Riadok 2: hodnota „inf“ nie je konečné číslo.";
        // The line reported is that of the second occurrence, and the repeat is reported although
        // the block is incomplete as well.
        QTest::newRow("twice") << QByteArray("code,k,value\n3,1,1\n3,1,2\n")
                               << "Riadok 3: kód dreviny 3, k = 1 je v súbore druhýkrát.";
    }
    void slovakMessages() {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        try {
            // The bytes are parsed from memory; the path is passed only as the name the message is
            // to show.
            ParseCoefficients(file.toStdString(), "/d/koeficienty.csv");
            // QFAIL returns from the slot and throws nothing, so the handler below does not catch
            // it.
            QFAIL("accepted");
        } catch (const CoefficientFileError& e) {
            QCOMPARE(CoefficientErrorText(QStringLiteral("Súbor koeficientov sa nepoužije."), e),
                     QStringLiteral("Súbor koeficientov sa nepoužije.\nSúbor: "
                                    "/d/koeficienty.csv\n") +
                         reason);
        }
    }

    void unreadableFileIsNamedWithoutALine() {
        try {
            LoadCoefficientFile("/nonexistent/koeficienty.csv");
            QFAIL("read");
        } catch (const CoefficientFileError& e) {
            // The failure concerns the whole file, so the reason follows the path without a
            // "Riadok" number.
            QCOMPARE(CoefficientErrorText(QStringLiteral("Nepoužije sa."), e),
                     QStringLiteral("Nepoužije sa.\nSúbor: /nonexistent/koeficienty.csv\n"
                                    "Súbor sa nedá otvoriť na čítanie."));
        }
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::CoefficientInstallTest)
#include "coefficient_install_test.moc"
