// The selection dialog: the two lists and their buttons, the spins, OK and the ways out.
#include <QFile>
#include <QLineEdit>

#include <QScreen>
#include <QWindow>

#include "dialog_run.h"
#include "ui/assessment_window.h"

namespace vovazed::ui::test {

namespace {

// The characteristics in the order the source list holds them at start.
const QStringList kSortedLabels{
    "bežný prírastok HBK HP", "celk.bežný prírastok", "celk.priemerný prírastok",
    "celk.produkcia HBK",     "horná výška ZP",       "kruhová základňa HP",
    "kruhová základňa ZP",    "počet stromov HP",     "počet stromov PP",
    "počet stromov ZP",       "stredná hrúbka HP",    "stredná hrúbka PP",
    "stredná hrúbka ZP",      "stredná výška HP",     "stredná výška PP",
    "stredná výška ZP",       "suma HBK PP",          "výtvarnica HBK ZP",
    "zásoba HBK HP",          "zásoba HBK PP",        "zásoba HBK ZP",
    "zásoba KSK ZP",          "zásoba SSK ZP"};

// Labels come back in row order, whatever order the rows were selected in, so a comparison checks
// position as well as membership.
QStringList Texts(const QListWidget& list, bool selectedOnly = false) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        if (!selectedOnly || list.item(i)->isSelected()) texts << list.item(i)->text();
    return texts;
}

// Leaves exactly the given labels selected. The old selection is cleared first because setSelected
// only adds in these extended-selection lists. A label that is missing or occurs twice aborts the
// run through qFatal, so a typing slip in the test data can't pass as "nothing selected".
void Select(QListWidget& list, const QStringList& labels) {
    list.clearSelection();
    for (const QString& label : labels) {
        const auto found = list.findItems(label, Qt::MatchExactly);
        if (found.size() != 1) qFatal("no item %s", qPrintable(label));
        found.front()->setSelected(true);
    }
}

// "><" for the enabled state of ">", ">>", "<", "<<" in that order: "1100" and so on.
QString ButtonStates(const QWidget& form) {
    // The string makes a failed comparison readable: "0011" means only the two buttons that move
    // items back are enabled.
    QString states;
    for (const char* name : {"IncludeBtn", "IncAllBtn", "ExcludeBtn", "ExAllBtn"})
        states += Child<QPushButton>(form, name).isEnabled() ? u'1' : u'0';
    return states;
}

// One fresh dialog per test, with shorthand for its two lists. The references are initialised in
// declaration order, after the DialogRun base that owns the dialog, so dialog must stay declared
// before source and chosen, which look their widgets up in it.
struct Selection : DialogRun {
    TDualListRTDlg& dialog = selection;
    QListWidget& source = Child<QListWidget>(dialog, "SrcList");
    QListWidget& chosen = Child<QListWidget>(dialog, "DstList");
    void Click(const char* button) { Child<QPushButton>(dialog, button).click(); }
};

}  // namespace

// Qt Test runs every private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row and reads the columns with
// QFETCH. Column names and types must match between the two.
class SelectionDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void initialState() {
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.dialog));
        QCOMPARE(s.dialog.windowTitle(), QStringLiteral("Výber údajov z rastových tabuliek"));
        QCOMPARE(s.dialog.size(), QSize(410, 308));
        // Equal minimum and maximum sizes mean the user can't resize the dialog.
        QCOMPARE(s.dialog.minimumSize(), s.dialog.maximumSize());
        QCOMPARE(Texts(s.source), kSortedLabels);
        QCOMPARE(Texts(s.chosen), QStringList{});
        // Nothing need be selected for the include buttons to be enabled; the states follow
        // whether each list holds items.
        QCOMPARE(ButtonStates(s.dialog), QStringLiteral("1100"));
        QCOMPARE(s.dialog.StartAge(), 5);
        QCOMPARE(s.dialog.PeriodCount(), 35);
        QCOMPARE(s.dialog.focusWidget(), &Child<QPushButton>(s.dialog, "OKBtn"));
        QVERIFY(Child<QPushButton>(s.dialog, "OKBtn").isDefault());
        // The ampersand is dropped, so the check holds whether or not the caption carries a
        // mnemonic.
        QCOMPARE(Child<QPushButton>(s.dialog, "OKBtn").text().remove(u'&'), QStringLiteral("OK"));
        QCOMPARE(Child<QPushButton>(s.dialog, "CancelBtn").text(), QStringLiteral("Zrušiť"));
        QCOMPARE(s.source.visualItemRect(s.source.item(0)).height(), 13);
        QCOMPARE(s.source.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(s.chosen.selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void emptyChosenListWarns() {
        // The scratch directory becomes the current one before the dialog exists, so a table
        // written under a relative name would land there and be found by the last check.
        const ScratchDirectory scratch;
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        s.Click("OKBtn");
        QCOMPARE(s.prompts.Texts(ScriptedPrompter::kWarning),
                 QStringList{"Nebola vybraná žiadna charakteristika !"});
        // Counts prompts of all kinds: the warning must not be followed by a second box.
        QCOMPARE(int(s.prompts.shown.size()), 1);
        QVERIFY(s.dialog.isVisible());
        QCOMPARE(Texts(s.source), kSortedLabels);
        QVERIFY(!QFile::exists(scratch.FilePath("RAST_RAD.DBF")));
    }

    // After a move, the row where the first moved item stood becomes selected. Rows 4 and 15 leave
    // in the first case, and row 4 then holds "kruhová základňa HP". With nothing selected row 0
    // is used.
    void include_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("selectedAfter");
        QTest::newRow("two at once arrive last first")
            << QStringList{"horná výška ZP", "stredná výška ZP"}
            << QStringList{"stredná výška ZP", "horná výška ZP"}
            << QStringList{"kruhová základňa HP"};
        QTest::newRow("nothing selected")
            << QStringList{} << QStringList{} << QStringList{"bežný prírastok HBK HP"};
        // Row 22 is gone after the move, so the selection is held to the new last row, 21.
        QTest::newRow("last item") << QStringList{"zásoba SSK ZP"} << QStringList{"zásoba SSK ZP"}
                                   << QStringList{"zásoba KSK ZP"};
        QTest::newRow("three spread out")
            << QStringList{"celk.bežný prírastok", "počet stromov PP", "zásoba HBK ZP"}
            << QStringList{"zásoba HBK ZP", "počet stromov PP", "celk.bežný prírastok"}
            << QStringList{"celk.priemerný prírastok"};
    }
    void include() {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, selectedAfter);
        Selection s;
        Select(s.source, selected);
        s.Click("IncludeBtn");
        QCOMPARE(Texts(s.chosen), chosen);
        // What stays in the source must keep its sorted order, so the expectation is the full list
        // less the moved labels.
        QStringList rest = kSortedLabels;
        for (const QString& label : selected) rest.removeOne(label);
        QCOMPARE(Texts(s.source), rest);
        QCOMPARE(Texts(s.source, true), selectedAfter);
        // An empty move leaves the chosen list empty and its buttons disabled. In the other rows
        // both lists hold items, so all four are enabled.
        QCOMPARE(ButtonStates(s.dialog),
                 chosen.isEmpty() ? QStringLiteral("1100") : QStringLiteral("1111"));
    }

    // Pressing ">" repeatedly takes successive items without a new selection: row 3 is refilled by
    // its successor after each move.
    void repeatedIncludeWalksDown() {
        Selection s;
        Select(s.source, {"celk.produkcia HBK"});
        for (int i = 0; i < 3; ++i) {
            // Only the item SetItem selected moves each time.
            const QStringList selected = Texts(s.source, true);
            QCOMPARE(selected.size(), 1);
            s.Click("IncludeBtn");
        }
        // Separate presses append in the order made. Only items moved by one press arrive
        // reversed.
        QCOMPARE(Texts(s.chosen),
                 (QStringList{"celk.produkcia HBK", "horná výška ZP", "kruhová základňa HP"}));
    }

    // The selection rule is the same as for including, applied to the chosen list, with no
    // selection left once that list is empty.
    void exclude_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("chosenAfter");
        QTest::addColumn<QStringList>("selectedAfter");
        // The chosen list starts as "zásoba HBK HP", "horná výška ZP", "celk.bežný prírastok".
        QTest::newRow("first") << QStringList{"zásoba HBK HP"}
                               << QStringList{"horná výška ZP", "celk.bežný prírastok"}
                               << QStringList{"horná výška ZP"};
        // Row 2 leaves a list of three, so the selection falls to row 1.
        QTest::newRow("last falls back to the new last")
            << QStringList{"celk.bežný prírastok"} << QStringList{"zásoba HBK HP", "horná výška ZP"}
            << QStringList{"horná výška ZP"};
        QTest::newRow("all three")
            << QStringList{"zásoba HBK HP", "horná výška ZP", "celk.bežný prírastok"}
            << QStringList{} << QStringList{};
    }
    void exclude() {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, chosenAfter);
        QFETCH(QStringList, selectedAfter);
        Selection s;
        Select(s.source, {"celk.bežný prírastok", "horná výška ZP", "zásoba HBK HP"});
        s.Click("IncludeBtn");
        // Confirms the starting order that the data rows assume. The labels sit in source rows 1,
        // 4 and 18 and arrive last first.
        QCOMPARE(Texts(s.chosen),
                 (QStringList{"zásoba HBK HP", "horná výška ZP", "celk.bežný prírastok"}));
        Select(s.chosen, selected);
        s.Click("ExcludeBtn");
        QCOMPARE(Texts(s.chosen), chosenAfter);
        QCOMPARE(Texts(s.chosen, true), selectedAfter);
        // The expected source is derived from what is still chosen, so a label that is lost or
        // duplicated in the move shows up here.
        QStringList source = kSortedLabels;
        for (const QString& label : chosenAfter) source.removeOne(label);
        QCOMPARE(Texts(s.source), source);  // back in sorted place
        QCOMPARE(ButtonStates(s.dialog),
                 chosenAfter.isEmpty() ? QStringLiteral("1100") : QStringLiteral("1111"));
    }

    void moveAllAndBack() {
        Selection s;
        // The single selected row must not narrow what ">>" moves: all 23 items go, and in source
        // order, not reversed as with ">".
        Select(s.source, {"suma HBK PP"});
        s.Click("IncAllBtn");
        QCOMPARE(Texts(s.chosen), kSortedLabels);
        QCOMPARE(s.source.count(), 0);
        QCOMPARE(ButtonStates(s.dialog), QStringLiteral("0011"));

        // A scrambled chosen list still comes back sorted.
        Select(s.chosen, {"horná výška ZP", "zásoba SSK ZP"});
        s.Click("ExcludeBtn");
        s.Click("IncAllBtn");
        s.Click("ExAllBtn");
        QCOMPARE(Texts(s.source), kSortedLabels);
        QCOMPARE(s.chosen.count(), 0);
        QCOMPARE(ButtonStates(s.dialog), QStringLiteral("1100"));
    }

    // Position 18 for "Zeta" pins down the ordering. Ignoring case puts it after "výtvarnica HBK
    // ZP" in row 17, and since "e" sorts before "á" it comes ahead of "zásoba HBK HP". A
    // case-sensitive comparison by character code would put it in row 0, and Slovak alphabetical
    // order after the "zásoba" items.
    void sourceSortsIgnoringCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("upper case after lower case letters") << "Zeta" << 18;
        QTest::newRow("upper case first") << "Alfa" << 0;
        // The lower case twin stands in row 15; an equal key goes in behind it.
        QTest::newRow("equal but for case, after its twin") << "STREDNÁ VÝŠKA ZP" << 16;
    }
    void sourceSortsIgnoringCase() {
        QFETCH(QString, text);
        QFETCH(int, position);
        Selection s;
        // A list outside the dialog lets MoveSelected be called directly with a label the dialog
        // doesn't have.
        QListWidget other;
        other.addItem(text);
        other.item(0)->setSelected(true);
        s.dialog.MoveSelected(other, s.source);
        QCOMPARE(other.count(), 0);
        QCOMPARE(s.source.item(position)->text(), text);
        QCOMPARE(s.source.count(), kSortedLabels.size() + 1);
    }

    // The dialog starts at age 5 and 35 periods, so the expected values count from there.
    void spinEdits_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<int>("steps");  // arrow presses, negative for down
        QTest::addColumn<int>("value");
        QTest::newRow("start age not below 5") << "SpinEdit1" << -1 << 5;
        QTest::newRow("start age steps by 5") << "SpinEdit1" << 1 << 10;
        // Thirty steps of 5 would reach 155; the value stops at 100 after 19 presses.
        QTest::newRow("start age not above 100") << "SpinEdit1" << 30 << 100;
        QTest::newRow("periods not above 35") << "SpinEdit2" << 1 << 35;
        QTest::newRow("periods step by 1") << "SpinEdit2" << -1 << 34;
        // Forty presses down from 35 would pass zero; the value stops at 1 after 34.
        QTest::newRow("periods not below 1") << "SpinEdit2" << -40 << 1;
    }
    void spinEdits() {
        QFETCH(QString, spin);
        QFETCH(int, steps);
        QFETCH(int, value);
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.dialog));
        auto& box = Child<ArrowSpinBox>(s.dialog, spin);
        box.setFocus();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(&box, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(box.value(), value);
        // Typing changes nothing; the arrows keep working.
        QTest::keyClicks(&box, "7");
        // The backspace would delete a digit if the field accepted editing, so it tests more than
        // undoing the "7".
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.value(), value);
        // A read-only spin box would also refuse its arrow keys, so only the line edit inside it
        // is read-only.
        QVERIFY(!box.isReadOnly());
        QVERIFY(box.findChild<QLineEdit*>()->isReadOnly());
        // Ties each spin to the accessor that reports it, which would catch the two being swapped.
        QCOMPARE(spin == u"SpinEdit1" ? s.dialog.StartAge() : s.dialog.PeriodCount(), value);
    }

    void waysOut_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("Zrušiť") << "Zrušiť" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("close box") << "close" << false;
        // Neither OK nor Enter closes the dialog here, because the chosen list is empty and the
        // warning is all that happens.
        QTest::newRow("OK never closes") << "OK" << true;
        QTest::newRow("Enter is OK") << "Enter" << true;
    }
    void waysOut() {
        QFETCH(QString, action);
        QFETCH(bool, stillOpen);
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.dialog));
        // Both keys are sent to the source list rather than the dialog: they must travel up from a
        // focused child to reach the cancel action or the default button. "Enter" is handled by
        // the final branch.
        if (action == u"Zrušiť")
            s.Click("CancelBtn");
        else if (action == u"Esc")
            QTest::keyClick(&s.source, Qt::Key_Escape);
        else if (action == u"close")
            s.dialog.close();
        else if (action == u"OK")
            s.Click("OKBtn");
        else
            QTest::keyClick(&s.source, Qt::Key_Return);
        QCOMPARE(s.dialog.isVisible(), stillOpen);
        // OK and Enter with the empty list only warn.
        QCOMPARE(s.prompts.Count(ScriptedPrompter::kWarning), stillOpen ? 1 : 0);
    }

    void cancelledInputMakesNoTable() {
        const ScratchDirectory scratch;
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        Select(s.source, {"zásoba HBK HP"});
        s.Click("IncludeBtn");
        bool ageHidden = false;
        // The handler has to be set up before OK is clicked, since the click doesn't return until
        // the modal input dialog has closed. The finding is kept in ageHidden and checked
        // afterwards, because a QVERIFY inside the lambda would only return from the lambda.
        WhenModalShown<TRTDialogForm> input([&](TRTDialogForm& d) {
            ageHidden = d.findChild<QWidget*>("SpinEdit1")->isHidden() &&
                        d.findChild<QWidget*>("Label3")->isHidden();
            d.findChild<QPushButton*>("CancelBtn")->click();
        });
        s.Click("OKBtn");
        // Without this check, an input dialog that never opened would leave the later checks
        // proving nothing about cancelling.
        QVERIFY(input.Ran());
        QVERIFY(ageHidden);
        QVERIFY(s.prompts.shown.empty());
        QVERIFY(!QFile::exists(scratch.FilePath("RAST_RAD.DBF")));
        QVERIFY(s.dialog.isVisible());
        // Cancelling the input keeps the choice, so the user can press OK again.
        QCOMPARE(Texts(s.chosen), QStringList{"zásoba HBK HP"});
    }

    void speciesWithoutCoefficientsWarns() {
        const ScratchDirectory scratch;
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        // The chosen list must not be empty, or OK would stop at the other warning before asking
        // for input.
        s.Click("IncAllBtn");
        WhenModalShown<TRTDialogForm> input([](TRTDialogForm& d) {
            auto* species = d.findChild<QComboBox*>("ComboBox1");
            species->setCurrentIndex(species->findText(QStringLiteral("Jedľa")));
            d.findChild<QPushButton*>("OKBtn")->click();
        });
        s.Click("OKBtn");
        QVERIFY(input.Ran());
        // Exactly one warning, naming both the species and the coefficient file to install.
        QCOMPARE(s.prompts.Texts(ScriptedPrompter::kWarning),
                 QStringList{
                     CoefficientsMissingText(QStringLiteral("Jedľa"), s.coefficients.installFile)});
        QVERIFY(!QFile::exists(scratch.FilePath("RAST_RAD.DBF")));
        QVERIFY(s.dialog.isVisible());
    }

    void assessmentButtonBesideTheForm() {
        Selection s;
        const auto& assess = Child<QPushButton>(s.dialog, "AssessBtn");
        const auto& ok = Child<QPushButton>(s.dialog, "OKBtn");
        QCOMPARE(assess.text(), QStringLiteral("&Bonitácia ..."));
        QCOMPARE(assess.geometry().left(), 8);
        QCOMPARE(assess.geometry().top(), ok.geometry().top());
        QCOMPARE(assess.height(), ok.height());
        QCOMPARE(assess.font(), ok.font());
        // QRect::right is the last pixel inside the rectangle, so touching edges would pass but a
        // shared column would not.
        QVERIFY(assess.geometry().right() < ok.geometry().left());
        // It overlaps none of the controls the form places, which keep their places.
        for (const char* name : {"SrcList", "DstList", "Label1", "SpinEdit1", "Label2", "Label3",
                                 "SpinEdit2", "OKBtn", "CancelBtn"})
            QVERIFY2(!assess.geometry().intersects(Child<QWidget>(s.dialog, name).geometry()),
                     name);
        // OK ends before x = 313 and the cancel button starts at 320, leaving 7 pixels between
        // them.
        QCOMPARE(ok.geometry(), QRect(236, 268, 77, 27));
        QCOMPARE(Child<QPushButton>(s.dialog, "CancelBtn").geometry(), QRect(320, 268, 77, 27));
    }

    void assessmentWindowIsNonModalAndOpenedOnce() {
        Selection s;
        s.dialog.show();
        // A mnemonic is a window shortcut and fires only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&s.dialog));
        // The window is created on the first press, not with the dialog.
        QVERIFY(s.dialog.Assessment() == nullptr);
        QTest::keyClick(&s.dialog, Qt::Key_B, Qt::AltModifier);
        // A mnemonic clicks its button the way a mouse does, after a moment.
        QTRY_VERIFY(s.dialog.Assessment() != nullptr);
        AssessmentWindow* window = s.dialog.Assessment();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Bonitácia porastu"));
        QVERIFY(!window->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The selection dialog stays usable beside it.
        s.Click("IncAllBtn");
        QCOMPARE(s.chosen.count(), 23);
        // A second press brings the same window to the front; one closed opens again.
        s.dialog.activateWindow();
        // The dialog was activated just before, so the wait for the window to become active shows
        // that this press brought it forward.
        s.Click("AssessBtn");
        QCOMPARE(s.dialog.Assessment(), window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Closing only hides the window: the same object is used and shown again below, so it must
        // not delete itself on close.
        window->close();
        QVERIFY(!window->isVisible());
        s.Click("AssessBtn");
        QCOMPARE(s.dialog.Assessment(), window);
        QVERIFY(window->isVisible());
    }

    // The assessment window opens beside the dialog where the screen holds both (the dialog
    // moving aside if need be), else inside the screen; it is a window of its own, never kept
    // above the dialog, and goes with it.
    void assessmentWindowOpensBesideTheDialog() {
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        s.Click("AssessBtn");
        AssessmentWindow* window = s.dialog.Assessment();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A parent or transient parent would make the window system keep the window above the
        // dialog.
        QCOMPARE(window->parentWidget(), nullptr);
        QVERIFY(window->windowHandle() != nullptr);
        QCOMPARE(window->windowHandle()->transientParent(), nullptr);

        const QRect area = s.dialog.screen()->availableGeometry();
        const QRect dialog = s.dialog.frameGeometry();
        const QRect beside = window->frameGeometry();
        QVERIFY(area.contains(dialog));
        // The narrowest outer width: the minimum content width plus what the frame adds, which is
        // the outer width less the inner one.
        const int least = window->minimumSizeHint().width() + beside.width() - window->width();
        QVERIFY(area.contains(beside));
        if (dialog.width() + 8 + least <= area.width()) QVERIFY(!beside.intersects(dialog));
        // At its full width (its form's 1000 pixels) where the screen holds both side by side:
        // the dialog moves aside rather than the window being squeezed.
        const int full = 1000 + beside.width() - window->width();
        // With no frame borders, 410 + 8 + 1000 = 1418 pixels are enough for both.
        if (dialog.width() + 8 + full <= area.width()) QCOMPARE(window->width(), 1000);
        // Clicked, the dialog comes forward, the window staying open.
        s.dialog.activateWindow();
        QTRY_VERIFY(s.dialog.isActiveWindow());
        QVERIFY(window->isVisible());
        // Closing the program's main window closes it too.
        s.dialog.close();
        QVERIFY(!window->isVisible());
    }

    void textsShownWhole() {
        Selection s;
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        QCOMPARE(CutTexts(s.dialog), QStringList{});
        // The second pass measures the same labels in the chosen list, whose width is checked
        // separately from the source list's.
        s.Click("IncAllBtn");
        QCOMPARE(CutTexts(s.dialog), QStringList{});
    }
};

}  // namespace vovazed::ui::test

// The class with Q_OBJECT lives in this source file, so the moc output is included after its
// definition.
VOVAZED_UI_TEST_MAIN(vovazed::ui::test::SelectionDialogTest)
#include "selection_dialog_test.moc"
