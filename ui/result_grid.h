// What the result grid does beyond its form: a column that stays in view when the grid
// scrolls sideways, copying for spreadsheets and a visible current cell inside the selected
// row.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QTableView;

namespace vovazed::ui {

// A second view over the grid's left edge that shows one column of the same model with the
// same selection; it takes no focus, so keyboard work stays in the grid. Scrolling sideways
// stops where a column starts right beside it, and the view reaches over any column it would
// otherwise cut, so that no piece of a column shows next to it.
class FrozenColumn : public QObject {
    Q_OBJECT
  public:
    explicit FrozenColumn(QTableView& grid);

    // The column to keep in view (-1: none); the grid's own copy of it scrolls underneath.
    void SetColumn(int column);
    int Column() const { return column_; }
    QTableView* View() const { return frozen_; }
    // Follows the grid's columns, widths and visibility again.
    void Update();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The scroll positions at which a column starts right beside the frozen one, in order.
    std::vector<int> Stops() const;
    // Moves a sideways scroll on to the next stop in its direction.
    void Snap(int value);
    // The frozen view's width: its column's, or to where the next whole column starts.
    int CoverWidth() const;

    QTableView& grid_;
    QTableView* frozen_;
    int column_ = -1;
    int lastOffset_ = 0;
    bool snapping_ = false;
};

// One line of copied text: the cells separated by tabs, ended with CR LF.
QString CopyLine(const QStringList& cells);

// Tab-separated text of the grid's visible columns: a row of field names (the header's
// text), then the chosen rows in order, each cell as the grid shows it; rows end with CR LF.
// With `all` false only the rows with a selected cell are taken. `lead` (lines made with
// CopyLine) goes first, where a grid's rows need saying what they belong to.
QString GridCopyText(const QTableView& grid, bool all, const QString& lead = {});

// Ctrl+C (the selected rows), Ctrl+A (every row) and a context menu with "Kopírovať" and
// "Kopírovať všetko", both to the clipboard; Tab leaves the grid instead of moving between
// cells, and the current cell is framed within its selected row. `lead`, when given, makes
// the lines put before each copy.
void SetUpResultGrid(QTableView& grid, std::function<QString()> lead = {});

}  // namespace vovazed::ui
