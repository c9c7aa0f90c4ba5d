// The result window as a desktop window: resizing with a column that stays in view, the
// keyboard, copying for spreadsheets and colours on a dark palette.
#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include "dialog_run.h"
#include "ui/form_setup.h"
#include "ui/growth_chart.h"

namespace vovazed::ui::test {

namespace {

// Starts at 1 because column 0 is VEK, which is shown without being chosen.
QStringList AllLabels() {
    QStringList labels;
    for (int c = 1; c < kColumnCount; ++c) labels << QString::fromUtf8(kFields[c].label);
    return labels;
}

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    // Undoes the sRGB curve for each channel, with a linear piece near black, and then weighs the
    // channels by how bright the eye finds them; green counts most.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. The
    // result runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every visible column of the grid lies wholly under the frozen view or wholly beside it:
// nothing, or what lies where.
QString NoPieceBeside(const QTableView& grid, const QTableView& frozen) {
    // QRect::right() is the last pixel inside, hence the + 1. The frozen view's geometry counts
    // from the grid's outer edge but column positions count from the viewport, so the frame is
    // taken off. With a frame of 1, a frozen view at x 1 and 40 wide has right() 40 and the edge
    // is 40.
    const int edge = frozen.geometry().right() + 1 - grid.frameWidth();
    for (int c = 1; c < grid.model()->columnCount(); ++c) {
        if (grid.isColumnHidden(c)) continue;
        const int start = grid.columnViewportPosition(c);
        const int end = start + grid.columnWidth(c);
        // Both comparisons are strict, so touching the edge is allowed. With the edge at 40, a
        // column at 10..40 lies under the frozen view and one at 40..70 beside it, while 30..60 is
        // cut.
        if (start < edge && end > edge)
            return QStringLiteral("column %1 at %2..%3 cut by the edge %4")
                .arg(c)
                .arg(start)
                .arg(end)
                .arg(edge);
    }
    // An empty string means that no column is cut; callers test isEmpty() and print the text
    // otherwise.
    return {};
}

// setColor() without a group sets the active, inactive and disabled colours alike, so the result
// does not depend on whether the window is active. Roles not named here keep the application's
// default.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x6f, 0xb5));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

}  // namespace

// The tests that depend on layout, scrolling, focus or keys show the window and wait for it first,
// as a hidden one has no settled geometry and takes no keyboard focus. The palette test reads
// colours only and does without.
class ResultWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void growsWithTheWindowAndKeepsVekInView() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose(AllLabels());
        // Thirty ages from 20 on, with every column chosen, are meant to overflow the grid both
        // ways so that both scroll bars have work to do.
        run.SetSpins(20, 30);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        auto& cancel = Child<QPushButton>(*result, "CancelBtn");
        auto& chart = Child<QPushButton>(*result, "BitBtn3");
        auto& saveAs = Child<QPushButton>(*result, "BitBtn2");
        const QRect gridBefore = grid.geometry();
        // It opens as wide as its columns need; the grid grows by what the window grows.
        const QSize opened = result->size();
        // Distances from the window's lower and right edges, taken before the resize. bottom() and
        // right() name the last pixel inside, one short of the true edge, but both sides of the
        // later comparison use them, so that cancels out.
        const int cancelBelow = result->height() - cancel.geometry().bottom();
        const int chartBelow = result->height() - chart.geometry().bottom();
        const int saveAsRight = result->width() - saveAs.geometry().right();

        result->resize(1000, 700);
        QCoreApplication::processEvents();
        // The top left corner stays and only the right and bottom edges move. Had the window
        // opened at 800 by 400, the grid would have to grow by 200 and 300.
        QCOMPARE(grid.geometry(),
                 gridBefore.adjusted(0, 0, 1000 - opened.width(), 700 - opened.height()));
        QCOMPARE(result->height() - cancel.geometry().bottom(), cancelBelow);
        QCOMPARE(result->height() - chart.geometry().bottom(), chartBelow);
        QCOMPARE(result->width() - saveAs.geometry().right(), saveAsRight);
        QVERIFY(qAbs(cancel.geometry().center().x() - result->width() / 2) < 10);

        // Scrolled to the far right, VEK stays at the left edge over the columns passing under.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // If all columns fitted, nothing would scroll and the checks on the frozen view would
        // prove nothing.
        QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
        const int vek = 0;
        // The grid's own VEK column has left the viewport on the left, so what is still seen there
        // comes from the frozen view.
        QVERIFY(grid.columnViewportPosition(vek) < 0);
        auto& frozen = Child<QTableView>(grid, "FrozenColumn");
        QVERIFY(frozen.isVisible());
        // The same model object, not a copy, so the two views cannot show different data.
        QCOMPARE(frozen.model(), grid.model());
        QCOMPARE(frozen.columnWidth(vek), grid.columnWidth(vek));
        QVERIFY2(NoPieceBeside(grid, frozen).isEmpty(), qPrintable(NoPieceBeside(grid, frozen)));
        // The frozen view begins just inside the grid's frame, where the viewport's first column
        // would be.
        QCOMPARE(frozen.mapTo(&grid, QPoint()).x(), grid.frameWidth());
        QVERIFY(!frozen.isColumnHidden(vek));
        for (int c = 1; c < grid.model()->columnCount(); ++c) QVERIFY(frozen.isColumnHidden(c));
        QCOMPARE(frozen.model()->headerData(vek, Qt::Horizontal).toString(), QStringLiteral("VEK"));
        // Scrolling down moves both.
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCOMPARE(frozen.verticalScrollBar()->value(), grid.verticalScrollBar()->value());
        // The header's tooltip gives the label and unit.
        QCOMPARE(grid.model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("počet stromov ZP [ks/ha]"));
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("vek [roky]"));

        result->showMaximized();
        QCoreApplication::processEvents();
        // The maximised size depends on the screen, so only a lower bound can be asked for.
        QVERIFY(grid.width() >= gridBefore.width());
    }

    // Scrolled sideways step by step, by pages and back, no piece of a column shows beside VEK
    // ("35" never reads "359"); where a column starts right beside it, VEK is as wide as ever.
    void frozenColumnShowsNoPieceOfTheNext() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose(AllLabels());
        run.SetSpins(20, 30);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        auto& frozen = Child<QTableView>(grid, "FrozenColumn");
        QScrollBar& bar = *grid.horizontalScrollBar();
        QVERIFY(bar.maximum() > 0);
        int positions = 0;
        // Lets pending layout and scroll events run and then tests the position reached. A failing
        // QVERIFY2 or QCOMPARE returns from the lambda only: the test is marked as failed but the
        // loops go on, and positions counts only the stops that passed.
        const auto check = [&](const char* how) {
            QCoreApplication::processEvents();
            QVERIFY2(NoPieceBeside(grid, frozen).isEmpty(),
                     qPrintable(QString::fromLatin1(how) + u' ' + NoPieceBeside(grid, frozen)));
            // At the very end of the range a column need not start right beside the frozen view,
            // so its width is not fixed there and only the check above applies.
            if (bar.value() < bar.maximum()) QCOMPARE(frozen.width(), grid.columnWidth(0));
            ++positions;
        };
        // The order matters, as each action starts where the one before ended: steps to the right
        // end, steps back to 0, then the same by pages. Going back first would start at 0 and test
        // nothing.
        for (const auto action :
             {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
              QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub}) {
            const bool forward = action == QAbstractSlider::SliderSingleStepAdd ||
                                 action == QAbstractSlider::SliderPageStepAdd;
            // The limit of 200 ends the loop if the bar gets stuck before its end; the comparison
            // after the loop then reports it.
            for (int i = 0; i < 200 && bar.value() != (forward ? bar.maximum() : 0); ++i) {
                bar.triggerAction(action);
                check("step");
            }
            QCOMPARE(bar.value(), forward ? bar.maximum() : 0);
        }
        // Dragged to any place, and by the keyboard to the last and first columns.
        for (int value = 0; value <= bar.maximum(); value += 7) {
            // Every seventh value is a sample of places a drag may end at, including ones that the
            // steps and pages above skip.
            bar.setValue(value);
            check("dragged");
        }
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_End);
        check("End");
        QTest::keyClick(&grid, Qt::Key_Home);
        check("Home");
        // Guards against a run that passes because the bar hardly had any stops to test.
        QVERIFY(positions > 20);
        // A narrower window moves the last stop; the view follows.
        result->resize(result->width() - 37, result->height());
        // The narrower viewport has a new maximum, and the bar stands wherever Home and the resize
        // left it.
        check("resized");
    }

    // "Graf ...", "Export ..." and "Tlačiť ..." each with a letter of its own.
    void reportButtonsHaveMnemonics() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP"});
        const auto result = run.Result();
        result->show();
        // Waits for the active window, not merely an exposed one as the other tests do: Alt
        // shortcuts reach only the active window.
        QVERIFY(QTest::qWaitForWindowActive(result.get()));
        const struct {
            const char* button;
            Qt::Key key;
        } mnemonics[] = {{"BitBtn3", Qt::Key_G}, {"BitBtn4", Qt::Key_E}, {"BitBtn5", Qt::Key_T}};
        for (const auto& m : mnemonics)
            QCOMPARE(QKeySequence::mnemonic(Child<QPushButton>(*result, m.button).text()),
                     QKeySequence(Qt::ALT | m.key));
        QVERIFY2(MnemonicClashes(*result).isEmpty(),
                 qPrintable(MnemonicClashes(*result).join(u'\n')));
        // Alt+E asks where to export, Alt+G opens the chart.
        run.prompts.typedReportFiles = {std::nullopt};
        // The queued std::nullopt cancels the save dialog, so the key press is tested without
        // writing a file.
        QTest::keyClick(result.get(), Qt::Key_E, Qt::AltModifier);
        // A mnemonic presses the button with a short animation and the click comes after it, so
        // the count is polled with the event loop running and not compared at once.
        QTRY_COMPARE(run.prompts.Count(ScriptedPrompter::kSaveReport), 1);
        // The handler must be in place before Alt+G, as the modal chart would otherwise stay open
        // with nobody to close it.
        WhenModalShown<GrowthChartDialog> chart([](GrowthChartDialog& d) { d.reject(); });
        QTest::keyClick(result.get(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(chart.Ran());
    }

    void tabLeavesTheGridAndArrowsMoveTheCurrentCell() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP", "stredná výška ZP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        // A widget has the keyboard focus only while its window is the active one, which being
        // exposed does not ensure.
        QApplication::setActiveWindow(result.get());
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        grid.setFocus();
        QVERIFY(grid.hasFocus());
        const QModelIndex start = grid.currentIndex();
        QCOMPARE(start.row(), 0);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.currentIndex().row(), 0);
        // Greater than, not one more: the columns not chosen are hidden but keep their indexes,
        // and the arrow key skips them.
        QVERIFY(grid.currentIndex().column() > start.column());
        // Moving by cells still selects the whole row, which is what copying works on.
        QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
        // A QTableView by default uses Tab to walk through its cells, which would trap the
        // keyboard in the grid. Here Tab goes on to "BitBtn3", and Backtab from the grid goes to
        // "BitBtn2".
        QTest::keyClick(&grid, Qt::Key_Tab);
        QVERIFY(!grid.hasFocus());
        QCOMPARE(QApplication::focusWidget(), &Child<QPushButton>(*result, "BitBtn3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(grid.hasFocus());
        QTest::keyClick(&grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), &Child<QPushButton>(*result, "BitBtn2"));
    }

    void copiesTheSelectedRowsAsTheGridShowsThem() {
        // The Slovak locale gives the decimal comma in "15,3". Declared first, it lasts until the
        // dialogs are destroyed.
        const LocaleScope scope{QLocale(QLocale::Slovak, QLocale::Slovakia)};
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"počet stromov ZP", "horná výška ZP"});
        // Five ages from 30 on, five years apart: 30, 35, 40, 45 and 50. Row index 1 is therefore
        // age 35 and row index 3 is age 45.
        run.SetSpins(30, 5);
        run.SetInput("Smrek", 30, true, 1);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        // Text left over from an earlier copy must not be able to satisfy the comparison.
        QApplication::clipboard()->clear();

        // Rows 1 and 3 chosen with Ctrl+click, copied with Ctrl+C.
        grid.setFocus();
        // Item views receive mouse events on the viewport, and visualRect() is in viewport
        // coordinates, so the click goes there and not to the grid itself.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(1, 1)).center());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid.visualRect(grid.model()->index(3, 1)).center());
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        // Tabs between cells and a line end after each row, the last included. Age 40 between the
        // two chosen rows is left out, and HH_ZP precedes N_ZP although it was chosen second.
        const QString expected = QStringLiteral(
            "VEK\tHH_ZP\tN_ZP\r\n"
            "35\t15,3\t3693\r\n"
            "45\t19,7\t2345\r\n");
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // Ctrl+A selects every row; the context menu copies all of them too.
        QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 5);
        QStringList actions;
        for (QAction* action : grid.actions()) actions << action->text();
        QVERIFY(actions.contains(QStringLiteral("Kopírovať")));
        QVERIFY(actions.contains(QStringLiteral("Kopírovať všetko")));
        QCOMPARE(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
        // With nothing selected, "Kopírovať všetko" has to take its rows from the table and not
        // from the selection.
        grid.clearSelection();
        for (QAction* action : grid.actions())
            if (action->text() == QStringLiteral("Kopírovať všetko")) action->trigger();
        const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7);  // header, five ages, the empty rest after the last end
        QCOMPARE(lines[0], QStringLiteral("VEK\tHH_ZP\tN_ZP"));
        QCOMPARE(lines[1].section(u'\t', 0, 0), QStringLiteral("30"));
        // lines[0] is the header, so lines[i] holds age 30 + 5 * (i - 1), and index 5 is age 50.
        QCOMPARE(lines[5].section(u'\t', 0, 0), QStringLiteral("50"));
        QCOMPARE(lines[2], QStringLiteral("35\t15,3\t3693"));
    }

    void darkPaletteKeepsTheHuesReadable() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP"});
        run.SetInput("Smrek", 30, true, 1);
        const auto result = run.Result();
        // Reads the label's palette anew at each call, so the same lambda serves before and after
        // every change of palette.
        const auto colourOf = [&](const char* name) {
            return Child<QLabel>(*result, name).palette().color(QPalette::WindowText);
        };
        // As designed on a light palette.
        QCOMPARE(colourOf("Drevina"), QColor(128, 0, 0));
        QCOMPARE(colourOf("Label1"), QColor(0, 0, 128));

        // Only the dialog's palette is set; the labels and the grid's header have to adapt by
        // themselves. The change is delivered during the call, so no events need processing before
        // the colours are read.
        result->setPalette(DarkPalette());
        const QColor window = result->palette().color(QPalette::Window);
        const struct {
            const char* label;
            QColor designed;
        } cases[] = {{"Drevina", QColor(128, 0, 0)}, {"Bonita", QColor(128, 0, 0)},
                     {"ZU", QColor(128, 0, 0)},      {"Label1", QColor(0, 0, 128)},
                     {"Label2", QColor(0, 0, 128)},  {"Label3", QColor(0, 0, 128)}};
        for (const auto& c : cases) {
            const QColor shown = colourOf(c.label);
            // 4.5 is the WCAG minimum for text of normal size. The designed navy (0, 0, 128) would
            // reach only about 1.1 on the 0x2b grey of the dark window, so the colour has to
            // become lighter.
            QVERIFY2(Contrast(shown, window) >= 4.5, c.label);
            // Only lightness and saturation may change: the reds stay at hue 0 and the blues at
            // 240.
            QCOMPARE(shown.hslHue(), c.designed.hslHue());
        }
        // Kept as a reference, so the last check below sees the header's colours after the return
        // to the light palette.
        const auto& header = *Child<QTableView>(*result, "DBGrid1").horizontalHeader();
        QVERIFY(Contrast(header.palette().color(QPalette::ButtonText),
                         header.palette().color(QPalette::Button)) >= 4.5);

        // Back on a light palette, the form's own colours.
        result->setPalette(QPalette(QColor(0xf0, 0xf0, 0xf0)));
        // The exact designed colour must return; one adjusted further from the dark variant would
        // not match.
        QCOMPARE(colourOf("Drevina"), QColor(128, 0, 0));
        QCOMPARE(header.palette().color(QPalette::ButtonText), QColor(Qt::black));
    }
};

}  // namespace vovazed::ui::test

// As the class with Q_OBJECT is defined in this .cpp, its moc output has to be compiled in here by
// the include that follows.
VOVAZED_UI_TEST_MAIN(vovazed::ui::test::ResultWindowTest)
#include "result_window_test.moc"
