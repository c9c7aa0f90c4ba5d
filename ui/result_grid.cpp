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
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }

  private:
    QTableView& view_;
};

void CopyToClipboard(const QTableView& grid, bool all) {
    QApplication::clipboard()->setText(GridCopyText(grid, all));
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
    frozen_->setVerticalScrollMode(grid.verticalScrollMode());
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setSelectionBehavior(grid.selectionBehavior());
    frozen_->setSelectionMode(grid.selectionMode());
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->hide();
    grid.viewport()->stackUnder(frozen_);
    grid.installEventFilter(this);
    grid.viewport()->installEventFilter(this);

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
        frozen_->setSelectionModel(grid_.selectionModel());
        frozen_->setItemDelegate(grid_.itemDelegate());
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
    frozen_->setGeometry(frame + left, frame, grid_.columnWidth(column_),
                         grid_.viewport()->height() + grid_.horizontalHeader()->height());
    // Only a column at the left edge can stay there.
    frozen_->setVisible(grid_.horizontalHeader()->sectionPosition(column_) == 0);
    frozen_->verticalScrollBar()->setValue(grid_.verticalScrollBar()->value());
}

bool FrozenColumn::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == &grid_ || watched == grid_.viewport()) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
        Update();
    return QObject::eventFilter(watched, event);
}

QString GridCopyText(const QTableView& grid, bool all) {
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
        for (const QModelIndex& index : selection->selectedIndexes()) rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    if (rows.empty()) return {};

    const auto line = [&](auto&& cell) {
        QStringList cells;
        for (int c : columns) cells << cell(c);
        return cells.join(u'\t') + QStringLiteral("\r\n");
    };
    QString text = line(
        [&](int c) { return model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); });
    for (int r : rows)
        text += line([&](int c) { return model->index(r, c).data(Qt::DisplayRole).toString(); });
    return text;
}

void SetUpResultGrid(QTableView& grid) {
    grid.setTabKeyNavigation(false);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setItemDelegate(new CurrentCellFrame(grid));

    auto* copy = new QAction(QStringLiteral("Kopírovať"), &grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, &grid, [&grid] { CopyToClipboard(grid, false); });
    auto* copyAll = new QAction(QStringLiteral("Kopírovať všetko"), &grid);
    QObject::connect(copyAll, &QAction::triggered, &grid, [&grid] { CopyToClipboard(grid, true); });
    auto* selectAll = new QAction(QStringLiteral("Vybrať všetko"), &grid);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(selectAll, &QAction::triggered, &grid, &QTableView::selectAll);
    grid.addActions({copy, copyAll, selectAll});
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace vovazed::ui
