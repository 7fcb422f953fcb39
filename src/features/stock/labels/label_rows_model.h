#pragma once

// The rows of the barcode labels dialog as a table: the product (ticked only
// when it has a barcode), its SKU and barcode (or the hint to generate one),
// and for a ticked row its copies between a minus and a plus.

#include "services/stock/label_choice.h"

#include <QAbstractTableModel>

namespace tandivo::stock {

class LabelRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { product, code, minus, copies, plus, columnCount_ };

    explicit LabelRowsModel(LabelChoice &choice, QObject *parent = nullptr);

    // Shows these rows of the choice.
    void setShown(QList<int> rows);
    int choiceRow(int row) const { return m_shown.value(row, -1); }
    // A press on a cell: minus or plus.
    void press(const QModelIndex &index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A tick or the copies changed.
    void choiceChanged();

private:
    LabelChoice &m_choice;
    QList<int> m_shown;
};

} // namespace tandivo::stock
