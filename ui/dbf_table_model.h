// The link between an open dBase table and the widgets that show it: a read-only item model
// over the table layer, one row per record and one column per field, titled by field name
// (its tooltip gives the label and unit), which also moves the table's current record.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "series/dbf_table.h"

namespace vovazed::ui {

class DbfTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit DbfTableModel(dbf::Table& table, QObject* parent = nullptr);

    // Reads the fields and records of the table again: after it was opened or closed, and
    // on refresh. A closed table shows nothing. If reading fails the model shows nothing
    // and the error goes on to the caller.
    void Reload();

    // Moves of the table's current record; each reports the new one by currentRecordChanged.
    void First();
    void Prior();
    void Next();
    void Last();
    void MoveTo(int record);
    // Reads the file again, keeping the current record where it can; when the table turns
    // out damaged it shows nothing and the error goes on to the caller.
    void Refresh();

    bool TableOpen() const;
    int CurrentRecord() const;  // -1 when there is none

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  signals:
    void currentRecordChanged(int record);

  private:
    template <class Move>
    void Navigate(Move&& move);

    dbf::Table& table_;
    std::vector<QString> fieldNames_;
    // The field texts as stored, with the locale's decimal separator.
    std::vector<std::vector<QString>> records_;
};

}  // namespace vovazed::ui
