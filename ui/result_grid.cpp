/*
 * Keeps one column of a table view in sight while the rest scrolls sideways, and gives the view
 * copying and a framed current cell. FrozenColumn lays a second table view over the grid with the
 * same model, selection and delegate, and Update copies the grid's layout to it. A sideways scroll
 * goes through Snap, which picks an offset from Stops and then calls Update, where CoverWidth
 * widens the overlay if a column would still be cut. Copying goes from the menu actions through
 * GridCopyText to the clipboard.
 */
#include "ui/result_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace vovazed::ui {

namespace {

// Frames the view's current cell, which whole-row selection would otherwise hide.
class CurrentCellFrame : public QStyledItemDelegate {
  public:
    explicit CurrentCellFrame(QTableView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (index != view_.currentIndex()) return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        pen.setWidth(2);
        painter->save();
        painter->setPen(pen);
        // A pen two pixels wide spreads to both sides of its line, so the rectangle is drawn one
        // pixel inside the cell to keep off its neighbours.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }

  private:
    QTableView& view_;
};

void CopyToClipboard(const QTableView& grid, bool all, const std::function<QString()>& lead) {
    QApplication::clipboard()->setText(GridCopyText(grid, all, lead ? lead() : QString()));
}

}  // namespace

FrozenColumn::FrozenColumn(QTableView& grid)
    : QObject(&grid), grid_(grid), frozen_(new QTableView(&grid)) {
    frozen_->setObjectName(QStringLiteral("FrozenColumn"));
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both vertical scroll bars must count in the same unit, rows or pixels, as their values are
    // passed across unchanged below.
    frozen_->setVerticalScrollMode(grid.verticalScrollMode());
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setSelectionBehavior(grid.selectionBehavior());
    frozen_->setSelectionMode(grid.selectionMode());
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->hide();
    grid.viewport()->stackUnder(frozen_);
    grid.installEventFilter(this);
    grid.viewport()->installEventFilter(this);
    // By pixels, so that a stop can lie anywhere in a column; Snap keeps to the stops.
    grid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(grid.horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &FrozenColumn::Snap);

    // These two connections form a ring that ends by itself: setValue with the value a bar already
    // has emits nothing.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, grid.verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(grid.verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Update(); });
}

void FrozenColumn::SetColumn(int column) {
    column_ = column;
    Update();
}

void FrozenColumn::Update() {
    if (frozen_->model() != grid_.model()) {
        frozen_->setModel(grid_.model());
        // setModel gives the overlay a selection model of its own, so the grid's has to be put in
        // after it; sharing it makes both views show the same selected rows.
        frozen_->setSelectionModel(grid_.selectionModel());
        frozen_->setItemDelegate(grid_.itemDelegate());
        // Queued, so that Update runs after the grid and its headers have dealt with the reset
        // themselves.
        connect(
            grid_.model(), &QAbstractItemModel::modelReset, this, [this] { Update(); },
            Qt::QueuedConnection);
    }
    const QAbstractItemModel* model = grid_.model();
    const bool shown = model != nullptr && column_ >= 0 && column_ < model->columnCount() &&
                       !grid_.isColumnHidden(column_) && model->rowCount() > 0;
    if (!shown) {
        frozen_->hide();
        return;
    }
    for (int c = 0; c < model->columnCount(); ++c) frozen_->setColumnHidden(c, c != column_);
    frozen_->setColumnWidth(column_, grid_.columnWidth(column_));
    frozen_->verticalHeader()->setDefaultSectionSize(grid_.verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(grid_.horizontalHeader()->height());
    frozen_->horizontalHeader()->setFont(grid_.horizontalHeader()->font());
    frozen_->horizontalHeader()->setPalette(grid_.horizontalHeader()->palette());
    frozen_->setFont(grid_.font());
    const int frame = grid_.frameWidth();
    const int left = grid_.verticalHeader()->isVisible() ? grid_.verticalHeader()->width() : 0;
    // The overlay starts right of the row header and reaches over the column header, so its own
    // header takes the place of the grid's.
    frozen_->setGeometry(frame + left, frame, CoverWidth(),
                         grid_.viewport()->height() + grid_.horizontalHeader()->height());
    // Only a column at the left edge can stay there.
    frozen_->setVisible(grid_.horizontalHeader()->sectionPosition(column_) == 0);
    frozen_->verticalScrollBar()->setValue(grid_.verticalScrollBar()->value());
}

// A column starts beside the frozen one when the offset is its position less the frozen width.
// With widths 40 (frozen), 60, 80 and 80, the others start at 40, 100 and 180, which gives the
// stops 0, 60 and 140. The test against the last stop keeps the list strictly rising, as the
// searches in Snap need.
std::vector<int> FrozenColumn::Stops() const {
    std::vector<int> stops{0};
    if (column_ < 0 || grid_.isColumnHidden(column_)) return stops;
    const QHeaderView& header = *grid_.horizontalHeader();
    const int width = grid_.columnWidth(column_);
    for (int visual = 0; visual < header.count(); ++visual) {
        const int c = header.logicalIndex(visual);
        if (c == column_ || grid_.isColumnHidden(c)) continue;
        const int stop = header.sectionPosition(c) - width;
        if (stop > stops.back()) stops.push_back(stop);
    }
    return stops;
}

// With the stops 0, 60 and 140, a scroll from 0 to 20 goes on to 60, and one from 60 back to 50
// goes to 0. If the bar ends at 110, a scroll from 60 to 70 aims at 140 and is held at 110, which
// is no stop; CoverWidth then hides the cut column.
void FrozenColumn::Snap(int value) {
    if (snapping_) return;
    QScrollBar& bar = *grid_.horizontalScrollBar();
    const std::vector<int> stops = Stops();
    int target = value;
    if (value > lastOffset_) {
        const auto next = std::lower_bound(stops.begin(), stops.end(), value);
        target = next != stops.end() ? *next : bar.maximum();
    } else if (value < lastOffset_) {
        const auto next = std::upper_bound(stops.begin(), stops.end(), value);
        target = next != stops.begin() ? *std::prev(next) : 0;
    }
    target = std::min(target, bar.maximum());
    lastOffset_ = target;
    if (target != value) {
        // setValue emits valueChanged and so calls Snap again; the flag makes that inner call
        // return, and Update runs once, for the final offset.
        snapping_ = true;
        bar.setValue(target);
        snapping_ = false;
    }
    Update();
}

// Needs a valid column_, which Update has checked. At offset 110 in the example of Stops, the
// column at 100 spans -10 to 70 in the viewport and crosses the frozen edge at 40, so the cover
// becomes 70 wide. The viewport's width is the upper limit.
int FrozenColumn::CoverWidth() const {
    const int width = grid_.columnWidth(column_);
    const QHeaderView& header = *grid_.horizontalHeader();
    // The nearest start of a column at or past the frozen column's right edge, in the viewport.
    int cover = -1;
    for (int c = 0; c < header.count(); ++c) {
        if (c == column_ || grid_.isColumnHidden(c)) continue;
        const int start = grid_.columnViewportPosition(c);
        const int end = start + grid_.columnWidth(c);
        if (start < width && end > width) cover = std::max(cover, end);  // a column it cuts
    }
    return std::min(std::max(width, cover), grid_.viewport()->width());
}

// Only listens: the base class lets the event go on to the grid. The viewport is watched as well,
// since it changes size by itself when a scroll bar comes or goes.
bool FrozenColumn::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == &grid_ || watched == grid_.viewport()) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
        Update();
    return QObject::eventFilter(watched, event);
}

QString CopyLine(const QStringList& cells) {
    return cells.join(u'\t') + QStringLiteral("\r\n");
}

QString GridCopyText(const QTableView& grid, bool all, const QString& lead) {
    const QAbstractItemModel* model = grid.model();
    if (model == nullptr) return {};
    std::vector<int> columns;
    const QHeaderView& header = *grid.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int c = header.logicalIndex(visual);
        if (!grid.isColumnHidden(c)) columns.push_back(c);
    }
    std::vector<int> rows;
    if (all) {
        for (int r = 0; r < model->rowCount(); ++r) rows.push_back(r);
    } else if (const QItemSelectionModel* selection = grid.selectionModel()) {
        // The selection lists cells, not rows: rows 5 and 2 with two cells each give 5, 5, 2, 2,
        // which sorting and unique turn into 2, 5.
        for (const QModelIndex& index : selection->selectedIndexes()) rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    if (rows.empty()) return {};

    const auto line = [&](auto&& cell) {
        QStringList cells;
        for (int c : columns) cells << cell(c);
        return CopyLine(cells);
    };
    QString text = lead + line([&](int c) {
                       return model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                   });
    for (int r : rows)
        text += line([&](int c) { return model->index(r, c).data(Qt::DisplayRole).toString(); });
    return text;
}

void SetUpResultGrid(QTableView& grid, std::function<QString()> lead) {
    grid.setTabKeyNavigation(false);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    // setItemDelegate takes no ownership; the delegate is a child of the grid. FrozenColumn hands
    // it to the overlay too, where the frame still follows the grid's current cell.
    grid.setItemDelegate(new CurrentCellFrame(grid));

    auto* copy = new QAction(QStringLiteral("Kopírovať"), &grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, &grid,
                     [&grid, lead] { CopyToClipboard(grid, false, lead); });
    auto* copyAll = new QAction(QStringLiteral("Kopírovať všetko"), &grid);
    QObject::connect(copyAll, &QAction::triggered, &grid,
                     [&grid, lead] { CopyToClipboard(grid, true, lead); });
    auto* selectAll = new QAction(QStringLiteral("Vybrať všetko"), &grid);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(selectAll, &QAction::triggered, &grid, &QTableView::selectAll);
    // Adding the actions to the grid makes their shortcuts work and also fills the context menu,
    // in this order.
    grid.addActions({copy, copyAll, selectAll});
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace vovazed::ui
