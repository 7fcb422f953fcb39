#pragma once

// The summary's totals by category as list rows for the stock row delegate:
// the name over "N product(s) • Q items", and the value at cost with "at
// cost" under it. The totals are worked out off the interface thread; the
// texts are made only for the rows shown, so that a shop with hundreds of
// categories never builds a widget per row.

#include "services/stock/stock_summary.h"

#include <QAbstractListModel>

namespace tandivo::stock {

class CategoryTotalModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setTotals(QList<CategoryTotal> totals, const QString &currency);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CategoryTotal> m_totals;
    QString m_currency;
};

} // namespace tandivo::stock
