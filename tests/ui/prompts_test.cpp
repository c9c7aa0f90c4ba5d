// The boxes and the save dialog the program shows, the error guard of the event handlers,
// and the coefficient data loaded at start.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <stdexcept>

#include "ui/application.h"
#include "ui/prompts.h"
#include "ui_test_support.h"

namespace vovazed::ui::test {

class PromptsTest : public QObject {
    Q_OBJECT

  private slots:
    // A full stop is added when the last character sorts after the full stop. "!" and ")" come
    // before it in the character table and stay as they are, while digits and letters, Slovak ones
    // included, come after it. An empty message stays empty.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File access denied"
                                << "File access denied.";
        QTest::newRow("full stop") << "Koniec."
                                   << "Koniec.";
        QTest::newRow("exclamation sorts before") << "Pozor !"
                                                  << "Pozor !";
        QTest::newRow("bracket sorts before") << "(chyba)"
                                              << "(chyba)";
        QTest::newRow("digit sorts after") << "I/O error 5"
                                           << "I/O error 5.";
        QTest::newRow("slovak letter") << "Chyba kopírovania súboru"
                                       << "Chyba kopírovania súboru.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
        // The box has to apply the same rule itself, since its callers hand it the raw message.
        QCOMPARE(MakeErrorBox(nullptr, message)->text(), shown);
    }

    // kind selects the function that makes the box: 0 error, 1 warning, anything else
    // confirmation.
    void boxes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("error") << 0 << int(QMessageBox::Critical) << QStringList{"OK"};
        QTest::newRow("warning") << 1 << int(QMessageBox::Warning) << QStringList{"OK"};
        QTest::newRow("confirmation")
            << 2 << int(QMessageBox::Question) << QStringList{"Áno", "Nie"};
    }
    void boxes() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        const QString text = QStringLiteral("Text");
        const auto box = kind == 0   ? MakeErrorBox(nullptr, text)
                         : kind == 1 ? MakeWarningBox(nullptr, text)
                                     : MakeConfirmBox(nullptr, text);
        QCOMPARE(box->windowTitle(), QStringLiteral("Vovazed ider"));
        QCOMPARE(int(box->icon()), icon);
        QStringList texts;
        // The buttons in the order the box shows them; their captions come from Qt's own
        // Slovak translation.
        const auto* row = box->findChild<QDialogButtonBox*>();
        // Ends the test here if the box has no button row, before the pointer is used.
        QVERIFY(row != nullptr);
        for (QAbstractButton* button : row->buttons()) texts << button->text().remove(u'&');
        // Styles and platforms order buttons differently, so both lists are sorted and only the
        // captions count. The fetched list is a local copy and may be changed.
        std::sort(texts.begin(), texts.end());
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(texts, buttons);
    }

    void saveDialogOptions() {
        const auto dialog = MakeSaveDialog(nullptr);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // With this option the dialog accepts the name of an existing file without asking, so any
        // question about overwriting is left to the caller.
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("dbf"));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Databázový súbor (*.dbf)")});
    }

    // The suffix is added only to a name without an extension: "kopia.txt" keeps its own and does
    // not become "kopia.txt.dbf".
    void saveDialogAddsSuffix_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("returned");
        QTest::newRow("no extension") << "kopia"
                                      << "kopia.dbf";
        QTest::newRow("own extension") << "kopia.dbf"
                                       << "kopia.dbf";
        QTest::newRow("other extension") << "kopia.txt"
                                         << "kopia.txt";
    }
    void saveDialogAddsSuffix() {
        QFETCH(QString, typed);
        QFETCH(QString, returned);
        const ScratchDirectory scratch;
        const auto dialog = MakeSaveDialog(nullptr);
        dialog->setDirectory(scratch.Path());
        dialog->selectFile(scratch.FilePath(typed));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
        // through the base class it still runs the file dialog's own version, which checks the
        // name before closing.
        static_cast<QDialog&>(*dialog).accept();  // QFileDialog::accept, as the Save button
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(AcceptedFileName(*dialog), scratch.FilePath(returned));
    }

    // failure selects what the guarded code throws: 0 nothing, 1 an exception with a message, 2 a
    // plain int. The int has no message to show, so a general text stands in for it.
    void guardShowsFailures_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("runtime error") << 1 << QStringList{"Disk full."};
        QTest::newRow("anything else") << 2 << QStringList{"Neznáma chyba."};
    }
    void guardShowsFailures() {
        QFETCH(int, failure);
        QFETCH(QStringList, errors);
        ScriptedPrompter prompts;
        bool after = false;
        // The guard must return normally in all three cases; an exception that got past it would
        // end the test. `after` tells whether the guarded code ran to its end.
        RunGuarded(prompts, nullptr, [&] {
            if (failure == 1) throw std::runtime_error("Disk full");
            if (failure == 2) throw 42;
            after = true;
        });
        // "Disk full" is expected with a full stop, so the text has been through the error box
        // rule before it is recorded.
        QCOMPARE(prompts.Texts(ScriptedPrompter::kError), errors);
        QCOMPARE(after, failure == 0);
    }

    void installedCoefficients_data() {
        QTest::addColumn<QByteArray>("file");  // empty: no file installed
        QTest::addColumn<bool>("firComputable");
        QTest::addColumn<int>("errors");
        // A complete block for code 3: a heading and one line for each k from 1 to 101. The 0.5 is
        // only a filler, since the test asks whether the species can be computed and not what
        // comes out.
        QByteArray firBlock = "code,k,value\n";
        for (int k = 1; k <= 101; ++k) firBlock += "3," + QByteArray::number(k) + ",0.5\n";
        QTest::newRow("none installed") << QByteArray() << false << 0;
        QTest::newRow("synthetic fir block") << firBlock << true << 0;
        // One line out of the 101 is an error and leaves the species without coefficients, unlike
        // a missing file, which is normal and reported by nobody.
        QTest::newRow("incomplete block") << QByteArray("code,k,value\n3,1,0.5\n") << false << 1;
        QTest::newRow("no number") << QByteArray("code,k,value\n3,1,x\n") << false << 1;
    }
    void installedCoefficients() {
        QFETCH(QByteArray, file);
        QFETCH(bool, firComputable);
        QFETCH(int, errors);
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString path = QDir(dir).filePath(QString::fromUtf8(kCoefficientFileName));
        // A file left over from an earlier row or an aborted run would otherwise decide the result
        // of the "none installed" row.
        QFile::remove(path);
        if (!file.isEmpty()) {
            QVERIFY(QDir().mkpath(dir));
            // The file object ends with this block, which flushes and closes it, so the loader
            // below reads the whole content.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        ScriptedPrompter prompts;
        const Coefficients coefficients = LoadInstalledCoefficients(prompts);
        // Removed before the checks, because a failed QCOMPARE leaves the function at once and the
        // file would stay behind.
        QFile::remove(path);
        // The path is filled in even when no file is there.
        QCOMPARE(coefficients.installFile, path);
        QCOMPARE(coefficients.table.CanCompute(3), firComputable);
        // Species 1 stays computable in every row: a bad installed file must not take the built-in
        // coefficients away.
        QVERIFY(coefficients.table.CanCompute(1));
        QCOMPARE(prompts.Count(ScriptedPrompter::kError), errors);
        // The message has to name the file. The condition also keeps the index off an empty list
        // in the rows without an error.
        if (errors > 0) QVERIFY(prompts.shown[0].text.contains(path));
    }

    // The user needs three things from this text: which species it is about, that its data are not
    // installed, and where the file belongs.
    void missingCoefficientsText() {
        const QString text =
            CoefficientsMissingText(QStringLiteral("Jedľa"), QStringLiteral("/d/koeficienty.csv"));
        QVERIFY(text.contains(QStringLiteral("Jedľa")));
        QVERIFY(text.contains(QStringLiteral("nie sú nainštalované")));
        QVERIFY(text.contains(QStringLiteral("/d/koeficienty.csv")));
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::PromptsTest)
#include "prompts_test.moc"
