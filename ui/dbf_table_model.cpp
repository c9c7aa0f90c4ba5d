/*
 * Copies every field text of the table into the model and answers the views from that copy, while
 * the current record stays in the table and is asked for when needed. Reload rebuilds the copy
 * inside a model reset, and Refresh re-reads the table first and then calls Reload. The moves all
 * pass through Navigate, which leaves the copy alone and only emits currentRecordChanged. Because
 * the counts and data() look at the copy alone, a table opened or closed elsewhere shows up only
 * after the next Reload.
 */
#include "ui/dbf_table_model.h"

#include <QLocale>

#include <algorithm>

#include "series/fields.h"

namespace vovazed::ui {

DbfTableModel::DbfTableModel(dbf::Table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

void DbfTableModel::Reload() {
    beginResetModel();
    fieldNames_.clear();
    records_.clear();
    try {
        if (table_.IsOpen()) {
            // Read anew on each Reload, so a changed default locale shows only after the next one.
            const QString separator = QLocale().decimalPoint();
            const auto& fields = table_.Fields();
            for (const dbf::Field& field : fields)
                fieldNames_.push_back(QString::fromStdString(field.name));
            const int count = table_.RecordCount();
            records_.resize(static_cast<std::size_t>(count));
            for (int r = 0; r < count; ++r) {
                // Each point in the text is replaced, whatever the field's type: with a decimal
                // comma "12.5" is shown as "12,5".
                auto& texts = records_[static_cast<std::size_t>(r)];
                for (int f = 0; f < static_cast<int>(fields.size()); ++f)
                    texts.push_back(QString::fromStdString(table_.FieldText(r, f))
                                        .trimmed()
                                        .replace(u'.', separator));
            }
        }
    } catch (...) {
        // The rows were sized before they were filled, so an error halfway leaves short ones that
        // data() would index past the end. The reset is closed on this path too, as views wait for
        // its end, but no currentRecordChanged follows.
        fieldNames_.clear();
        records_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
    emit currentRecordChanged(CurrentRecord());
}

template <class Move>
void DbfTableModel::Navigate(Move&& move) {
    if (!table_.IsOpen()) return;
    move();
    emit currentRecordChanged(CurrentRecord());
}

void DbfTableModel::First() {
    Navigate([this] { table_.First(); });
}
void DbfTableModel::Prior() {
    Navigate([this] { table_.Prior(); });
}
void DbfTableModel::Next() {
    Navigate([this] { table_.Next(); });
}
void DbfTableModel::Last() {
    Navigate([this] { table_.Last(); });
}

void DbfTableModel::MoveTo(int record) {
    // Stops here without a signal, so a receiver that answers currentRecordChanged with MoveTo
    // does not start a loop.
    if (record == CurrentRecord()) return;
    Navigate([this, record] { table_.MoveTo(record); });
}

void DbfTableModel::Refresh() {
    if (!table_.IsOpen()) return;
    // Taken before the table is read again, which may change its position.
    const int keep = CurrentRecord();
    try {
        table_.Refresh();
    } catch (...) {
        Reload();  // a damaged table shows nothing rather than what was read before
        throw;
    }
    // With record 7 kept and 5 records left, the move goes to 4, the last one.
    if (keep >= 0 && table_.RecordCount() > 0)
        table_.MoveTo(std::min(keep, table_.RecordCount() - 1));
    Reload();
}

bool DbfTableModel::TableOpen() const {
    return table_.IsOpen();
}

int DbfTableModel::CurrentRecord() const {
    return table_.IsOpen() ? table_.RecNo() : -1;
}

int DbfTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int DbfTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fieldNames_.size());
}

QVariant DbfTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return records_[static_cast<std::size_t>(index.row())]
                           [static_cast<std::size_t>(index.column())];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant DbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        const QString& name = fieldNames_[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) return name;
        if (role == Qt::ToolTipRole) {
            // The tooltip is found by exact field name among kFields; a field that is not there
            // gets none. Row headers and other roles go to the base class, which numbers rows from
            // 1.
            for (int c = 0; c < kColumnCount; ++c)
                if (QString::fromUtf8(kFields[static_cast<std::size_t>(c)].name) == name)
                    return QString::fromStdString(WithUnit(FieldCaption(c), c));
            return {};
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace vovazed::ui
