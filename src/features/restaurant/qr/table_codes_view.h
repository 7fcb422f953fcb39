#pragma once

// The per-table self-order codes as compact cards in a grid, floors in their
// order and tables in theirs: "Table 5 (Main Hall)" over a 130 px QR code.
// A code is made the first time its card comes into view and kept, so that
// a restaurant of hundreds of tables opens the view at once.

#include "features/restaurant/card_grid/card_grid_view.h"

#include "services/restaurant/self_order_code.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>

#include <optional>

namespace tandivo::restaurant {

struct TableCode
{
    QString title;
    QString link;
};

class TableCodeModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setCodes(QList<TableCode> codes);
    const TableCode &at(int row) const { return m_codes.at(row); }
    // The row's symbol, made on first use.
    const std::optional<QrSymbol> &symbol(int row) const;
    // How many symbols were made so far.
    int made() const { return int(m_symbols.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<TableCode> m_codes;
    mutable QHash<int, std::optional<QrSymbol>> m_symbols;
};

class TableCodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int side = 130;

    TableCodeDelegate(const TableCodeModel &model, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return option.rect.size();
    }

private:
    const TableCodeModel &m_model;
};

class TableCodesView : public CardGridView
{
    Q_OBJECT
public:
    explicit TableCodesView(QWidget *parent = nullptr);

    void setCodes(QList<TableCode> codes);
    const TableCodeModel &codes() const { return *m_model; }

private:
    TableCodeModel *m_model;
};

} // namespace tandivo::restaurant
