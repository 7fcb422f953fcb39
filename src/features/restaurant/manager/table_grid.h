#pragma once

// The tables of one floor as cards in a grid: square cells at most 160 wide,
// the table's name large and bold over its seats, a round table drawn as a
// circle, a small close button at the top right. A click on the card (or
// Enter) edits the table; the close button (or Delete) removes it.

#include "features/restaurant/card_grid/card_grid_view.h"

#include "services/restaurant/dining_floor.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace tandivo::restaurant {

class TableModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setTables(QList<DiningTable> tables);
    const DiningTable &at(int row) const { return m_tables.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<DiningTable> m_tables;
};

class TableCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TableCardDelegate(const TableModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    // The close button of a card of this size, in the card's coordinates.
    static QRect closeRect(const QSize &card);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return option.rect.size();
    }

private:
    const TableModel &m_model;
};

class TableGrid : public CardGridView
{
    Q_OBJECT
public:
    explicit TableGrid(QWidget *parent = nullptr);

    void setTables(QList<DiningTable> tables);
    const TableModel &tables() const { return *m_model; }

Q_SIGNALS:
    void editAsked(const DiningTable &table);
    void deleteAsked(const DiningTable &table);

private:
    TableModel *m_model;
};

} // namespace tandivo::restaurant
