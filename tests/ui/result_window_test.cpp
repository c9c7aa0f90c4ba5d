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

namespace vovazed::ui::test {

namespace {

class LocaleScope {
  public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

QStringList AllLabels() {
    QStringList labels;
    for (int c = 1; c < kColumnCount; ++c) labels << QString::fromUtf8(kFields[c].label);
    return labels;
}

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

class ResultWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void growsWithTheWindowAndKeepsVekInView() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose(AllLabels());
        run.SetSpins(20, 30);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        auto& cancel = Child<QPushButton>(*result, "CancelBtn");
        auto& chart = Child<QPushButton>(*result, "BitBtn3");
        auto& saveAs = Child<QPushButton>(*result, "BitBtn2");
        const QRect gridBefore = grid.geometry();
        const int cancelBelow = result->height() - cancel.geometry().bottom();
        const int chartBelow = result->height() - chart.geometry().bottom();
        const int saveAsRight = result->width() - saveAs.geometry().right();

        result->resize(1000, 700);
        QCoreApplication::processEvents();
        QCOMPARE(grid.geometry(), gridBefore.adjusted(0, 0, 396, 312));
        QCOMPARE(result->height() - cancel.geometry().bottom(), cancelBelow);
        QCOMPARE(result->height() - chart.geometry().bottom(), chartBelow);
        QCOMPARE(result->width() - saveAs.geometry().right(), saveAsRight);
        QVERIFY(qAbs(cancel.geometry().center().x() - result->width() / 2) < 10);

        // Scrolled to the far right, VEK stays at the left edge over the columns passing under.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
        const int vek = 0;
        QVERIFY(grid.columnViewportPosition(vek) < 0);
        auto& frozen = Child<QTableView>(grid, "FrozenColumn");
        QVERIFY(frozen.isVisible());
        QCOMPARE(frozen.model(), grid.model());
        QCOMPARE(frozen.width(), grid.columnWidth(vek));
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
        QVERIFY(grid.width() >= gridBefore.width());
    }

    void tabLeavesTheGridAndArrowsMoveTheCurrentCell() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP", "stredná výška ZP"});
        run.SetSpins(30, 5);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        QApplication::setActiveWindow(result.get());
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        grid.setFocus();
        QVERIFY(grid.hasFocus());
        const QModelIndex start = grid.currentIndex();
        QCOMPARE(start.row(), 0);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.currentIndex().row(), 0);
        QVERIFY(grid.currentIndex().column() > start.column());
        QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
        QTest::keyClick(&grid, Qt::Key_Tab);
        QVERIFY(!grid.hasFocus());
        QCOMPARE(QApplication::focusWidget(), &Child<QPushButton>(*result, "BitBtn3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(grid.hasFocus());
        QTest::keyClick(&grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), &Child<QPushButton>(*result, "BitBtn2"));
    }

    void copiesTheSelectedRowsAsTheGridShowsThem() {
        const LocaleScope scope{QLocale(QLocale::Slovak, QLocale::Slovakia)};
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"počet stromov ZP", "horná výška ZP"});
        run.SetSpins(30, 5);
        run.SetInput("Smrek", 30, true, 1);
        const auto result = run.Result();
        result->show();
        QVERIFY(QTest::qWaitForWindowExposed(result.get()));
        auto& grid = Child<QTableView>(*result, "DBGrid1");
        QApplication::clipboard()->clear();

        // Rows 1 and 3 chosen with Ctrl+click, copied with Ctrl+C.
        grid.setFocus();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(1, 1)).center());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid.visualRect(grid.model()->index(3, 1)).center());
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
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
        grid.clearSelection();
        for (QAction* action : grid.actions())
            if (action->text() == QStringLiteral("Kopírovať všetko")) action->trigger();
        const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7);  // header, five ages, the empty rest after the last end
        QCOMPARE(lines[0], QStringLiteral("VEK\tHH_ZP\tN_ZP"));
        QCOMPARE(lines[1].section(u'\t', 0, 0), QStringLiteral("30"));
        QCOMPARE(lines[5].section(u'\t', 0, 0), QStringLiteral("50"));
        QCOMPARE(lines[2], QStringLiteral("35\t15,3\t3693"));
    }

    void darkPaletteKeepsTheHuesReadable() {
        const ScratchDirectory scratch;
        DialogRun run;
        run.Choose({"horná výška ZP"});
        run.SetInput("Smrek", 30, true, 1);
        const auto result = run.Result();
        const auto colourOf = [&](const char* name) {
            return Child<QLabel>(*result, name).palette().color(QPalette::WindowText);
        };
        // As designed on a light palette.
        QCOMPARE(colourOf("Drevina"), QColor(128, 0, 0));
        QCOMPARE(colourOf("Label1"), QColor(0, 0, 128));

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
            QVERIFY2(Contrast(shown, window) >= 4.5, c.label);
            QCOMPARE(shown.hslHue(), c.designed.hslHue());
        }
        const auto& header = *Child<QTableView>(*result, "DBGrid1").horizontalHeader();
        QVERIFY(Contrast(header.palette().color(QPalette::ButtonText),
                         header.palette().color(QPalette::Button)) >= 4.5);

        // Back on a light palette, the form's own colours.
        result->setPalette(QPalette(QColor(0xf0, 0xf0, 0xf0)));
        QCOMPARE(colourOf("Drevina"), QColor(128, 0, 0));
        QCOMPARE(header.palette().color(QPalette::ButtonText), QColor(Qt::black));
    }
};

}  // namespace vovazed::ui::test

VOVAZED_UI_TEST_MAIN(vovazed::ui::test::ResultWindowTest)
#include "result_window_test.moc"
