// The input dialog: the species and site-index lists, the stocking-level rules, the age
// field, the buttons, and every text shown whole.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/species.h"
#include "ui/arrow_spin_box.h"
#include "ui/input_dialog.h"
#include "ui_test_support.h"

namespace vovazed::ui::test {

namespace {

// The texts in list order, so one comparison with a QStringList checks content, order and count
// together.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

}  // namespace

class InputDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The dialog is never shown here. Its children therefore all report isVisible() as false, and
    // only isHidden() tells whether the form itself hid the level list.
    void initialState() {
        TRTDialogForm dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Vstupné údaje pre rastové tabuľky"));
        QCOMPARE(dialog.size(), QSize(457, 203));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

        // Built from the catalogue in its own order, so a species added there is expected in the
        // list at the same place without a change here.
        QStringList names;
        for (const SpeciesInfo& species : kSpeciesCatalogue)
            names << QString::fromUtf8(species.name);
        const auto& species = Child<QComboBox>(dialog, "ComboBox1");
        QCOMPARE(Items(species), names);
        QCOMPARE(species.currentText(), QStringLiteral("Smrek"));
        QCOMPARE(dialog.SpeciesName(), QStringLiteral("Smrek"));

        const auto& siteIndex = Child<QComboBox>(dialog, "ComboBox2");
        // Smrek runs from 12 to 42 in steps of 2: (42 - 12) / 2 + 1 = 16 entries.
        QCOMPARE(siteIndex.count(), 16);
        QCOMPARE(siteIndex.currentText(), QStringLiteral("Bonita 12"));
        QVERIFY(Child<QRadioButton>(dialog, "RadioButton1").isChecked());
        QVERIFY(!dialog.Differentiated());
        const auto& level = Child<QComboBox>(dialog, "ComboBox3");
        QVERIFY(level.isHidden());
        QCOMPARE(Items(level),
                 (QStringList{"zásobová úroveň 1", "zásobová úroveň 2", "zásobová úroveň 3"}));
        QCOMPARE(level.currentIndex(), 0);
        QVERIFY(!species.isEditable() && !siteIndex.isEditable() && !level.isEditable());
    }

    // The bounds are the first and last site index of the species, both included.
    void siteIndexList_data() {
        QTest::addColumn<QString>("species");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("Smrek") << "Smrek" << 12 << 42;
        QTest::newRow("Dub výmladkový") << "Dub výmladkový" << 8 << 18;
        QTest::newRow("Duglaska") << "Duglaska" << 32 << 44;
        QTest::newRow("Jelša") << "Jelša" << 14 << 28;
    }
    void siteIndexList() {
        QFETCH(QString, species);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        TRTDialogForm dialog;
        auto& speciesList = Child<QComboBox>(dialog, "ComboBox1");
        // Away and back, so that every row really changes the species.
        speciesList.setCurrentIndex(speciesList.count() - 1);
        speciesList.setCurrentIndex(speciesList.findText(species));
        QStringList expected;
        // Site indexes go up in twos: 8 to 18 for Dub výmladkový gives the six entries 8, 10, 12,
        // 14, 16 and 18.
        for (int n = lowest; n <= highest; n += 2) expected << QStringLiteral("Bonita %1").arg(n);
        const auto& siteIndex = Child<QComboBox>(dialog, "ComboBox2");
        QCOMPARE(Items(siteIndex), expected);
        // A change of species puts the selection back on the lowest site index instead of keeping
        // the old row.
        QCOMPARE(siteIndex.currentIndex(), 0);
        QCOMPARE(dialog.SiteIndexItem(), expected.front());
    }

    // Steps: a species name selects it, "1" and "2" click the radio buttons, "L3" picks
    // stocking level 3.
    void stockingLevelRules_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("differentiated");
        QTest::addColumn<int>("levelIndex");
        QTest::newRow("Buk differentiated") << QStringList{"Buk", "2"} << true << 0;
        // Choosing Topoľ takes the differentiated choice back by itself, without a click on the
        // first radio button.
        QTest::newRow("Buk then Topoľ") << QStringList{"Buk", "2", "Topoľ"} << false << 0;
        // Here the species comes first and the click second: the click on the second radio button
        // must have no lasting effect.
        QTest::newRow("Agát refuses differentiated") << QStringList{"Agát", "2"} << false << 0;
        QTest::newRow("Duglaska refuses differentiated")
            << QStringList{"Duglaska", "2"} << false << 0;
        QTest::newRow("Borovica back to undifferentiated")
            << QStringList{"Borovica", "2", "1"} << false << 0;
        // L3 sets index 2. Step "1" hides the list and the second "2" shows it again, still at
        // index 2.
        QTest::newRow("level kept while hidden")
            << QStringList{"Smrek", "2", "L3", "1", "2"} << true << 2;
        QTest::newRow("differentiated kept across the first five")
            << QStringList{"Jedľa", "2", "Dub"} << true << 0;
    }
    void stockingLevelRules() {
        QFETCH(QStringList, steps);
        QFETCH(bool, differentiated);
        QFETCH(int, levelIndex);
        TRTDialogForm dialog;
        // Needed for the isVisible() check at the end, and so that the radio buttons have their
        // real size when they are clicked.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto& species = Child<QComboBox>(dialog, "ComboBox1");
        auto& level = Child<QComboBox>(dialog, "ComboBox3");
        for (const QString& step : steps) {
            if (step == u"1" || step == u"2") {
                auto& radio =
                    Child<QRadioButton>(dialog, step == u"1" ? "RadioButton1" : "RadioButton2");
                // A radio button answers only to clicks on its indicator or text, and the middle
                // of a wide one can be empty. The point 6 pixels from the left edge at half height
                // falls on the indicator. Unlike setChecked(), a mouse click also has no effect on
                // a disabled button.
                QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(6, radio.height() / 2));
            } else if (step == u"L3") {
                level.setCurrentIndex(2);
            } else {
                // findText gives -1 for a name that is not in the list, which would clear the
                // selection, so the steps must spell the species exactly as the catalogue does.
                species.setCurrentIndex(species.findText(step));
            }
        }
        // The dialog's answer, both buttons and the level list are checked separately, so that
        // what the user sees cannot differ from what the calculation is given.
        QCOMPARE(dialog.Differentiated(), differentiated);
        QCOMPARE(Child<QRadioButton>(dialog, "RadioButton1").isChecked(), !differentiated);
        QCOMPARE(Child<QRadioButton>(dialog, "RadioButton2").isChecked(), differentiated);
        QCOMPARE(level.isVisible(), differentiated);
        QCOMPARE(dialog.StockingLevelIndex(), levelIndex);
    }

    void ageField() {
        TRTDialogForm dialog;
        auto& age = Child<ArrowSpinBox>(dialog, "SpinEdit1");
        QCOMPARE(age.minimum(), 1);
        QCOMPARE(age.maximum(), 250);
        QCOMPARE(age.value(), 100);
        QVERIFY(!age.isHidden() && !Child<QLabel>(dialog, "Label3").isHidden());
        // The label has to go together with the field; otherwise a caption would stand beside
        // nothing.
        dialog.HideAge();
        QVERIFY(age.isHidden() && Child<QLabel>(dialog, "Label3").isHidden());
    }

    // The site-index list shows 5 items when dropped down, the stocking levels 3.
    void dropDownCount_data() {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("rows");
        QTest::newRow("site indexes") << "Smrek"
                                      << "ComboBox2" << 5;
        QTest::newRow("stocking levels") << "Smrek"
                                         << "ComboBox3" << 3;
    }
    void dropDownCount() {
        QFETCH(QString, species);
        QFETCH(QString, combo);
        QFETCH(int, rows);
        TRTDialogForm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto& radio = Child<QRadioButton>(dialog, "RadioButton2");
        // The stocking-level list is hidden until this button is checked, and its row needs it
        // visible to drop down. The site-index row is not affected.
        radio.setChecked(true);
        auto& list = Child<QComboBox>(dialog, combo);
        list.showPopup();
        QAbstractItemView* view = list.view();
        // The popup may become visible only after some events have been handled, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(view->isVisible());
        const int rowHeight = view->visualRect(view->model()->index(0, 0)).height();
        QVERIFY(rowHeight > 0);
        // Whole rows that fit the visible part of the list: with rows 20 pixels high, a viewport
        // of 100 to 119 gives 5. It has to be measured before the popup is closed.
        const int shown = view->viewport()->height() / rowHeight;
        list.hidePopup();
        QCOMPARE(shown, rows);
    }

    // The first two actions are object names of buttons and get clicked; "Enter" and "Esc" are
    // sent as keys.
    void buttons_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "OKBtn" << int(QDialog::Accepted);
        QTest::newRow("Zrušiť") << "CancelBtn" << int(QDialog::Rejected);
        QTest::newRow("Enter") << "Enter" << int(QDialog::Accepted);
        QTest::newRow("Esc") << "Esc" << int(QDialog::Rejected);
    }
    void buttons() {
        QFETCH(QString, action);
        QFETCH(int, result);
        TRTDialogForm dialog;
        dialog.show();
        // Active, not just exposed: the focus and the key presses below depend on the window
        // having the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), &Child<QPushButton>(dialog, "OKBtn"));
        // Enter goes to the species list and not to the focused OK button, which shows that OK is
        // the default button wherever the focus is.
        if (action == u"Enter")
            QTest::keyClick(&Child<QComboBox>(dialog, "ComboBox1"), Qt::Key_Return);
        else if (action == u"Esc")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            Child<QPushButton>(dialog, action).click();
        QVERIFY(!dialog.isVisible());
        // result() can still be read after the dialog has closed and tells accepting from
        // cancelling.
        QCOMPARE(dialog.result(), result);
    }

    void okCaption() {
        TRTDialogForm dialog;
        // A caption may hold an & that marks its shortcut letter, so it is taken out before
        // comparing.
        QCOMPARE(Child<QPushButton>(dialog, "OKBtn").text().remove(u'&'), QStringLiteral("OK"));
        QCOMPARE(Child<QPushButton>(dialog, "CancelBtn").text(), QStringLiteral("Zrušiť"));
        QVERIFY(!Child<QPushButton>(dialog, "OKBtn").icon().isNull());
    }

    void textsShownWhole() {
        TRTDialogForm dialog;
        auto& radio = Child<QRadioButton>(dialog, "RadioButton2");
        // Shows the level list before anything is measured, so that its texts are checked too.
        radio.setChecked(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(CutTexts(dialog), QStringList{});
        // Every species is tried because each one refills the site-index list and may hide the
        // level list, and any of these states could cut a text.
        for (const SpeciesInfo& species : kSpeciesCatalogue) {
            auto& list = Child<QComboBox>(dialog, "ComboBox1");
            list.setCurrentIndex(list.findText(QString::fromUtf8(species.name)));
            QCOMPARE(CutTexts(dialog), QStringList{});
        }
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::InputDialogTest)
#include "input_dialog_test.moc"
