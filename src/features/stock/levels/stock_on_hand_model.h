#pragma once

// The rows of the "On Hand" list: an OnHandView over the book it was made
// from, with each row's texts made when the row is shown. The rows and the
// book (a shop's, when this holds its last reference) are let go on a thread
// of their own.

#include "services/stock/on_hand_view.h"

#include <QAbstractListModel>

#include <memory>

namespace tandivo::stock {

class StockOnHandModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    ~StockOnHandModel() override;

    void setView(std::shared_ptr<const StockBook> book, OnHandView view);
    const OnHandView &view() const { return m_view; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const StockBook> m_book;
    OnHandView m_view;
};

} // namespace tandivo::stock
