// What the result grid does beyond its form: a column that stays in view when the grid
// scrolls sideways, copying for spreadsheets and a visible current cell inside the selected
// row.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QTableView;

namespace vovazed::ui {

// A second view over the grid's left edge that shows one column of the same model with the
// same selection; it takes no focus, so keyboard work stays in the grid.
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
    QTableView& grid_;
    QTableView* frozen_;
    int column_ = -1;
};

// Tab-separated text of the grid's visible columns: a row of field names (the header's
// text), then the chosen rows in order, each cell as the grid shows it; rows end with CR LF.
// With `all` false only the rows with a selected cell are taken.
QString GridCopyText(const QTableView& grid, bool all);

// Ctrl+C (the selected rows), Ctrl+A (every row) and a context menu with "Kopírovať" and
// "Kopírovať všetko", both to the clipboard; Tab leaves the grid instead of moving between
// cells, and the current cell is framed within its selected row.
void SetUpResultGrid(QTableView& grid);

}  // namespace vovazed::ui
