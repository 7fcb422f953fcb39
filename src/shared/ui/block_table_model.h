#pragma once

// The model behind a block table (block_table.h): the block's rows in the
// order chosen, at most a limit of them, then the service's own total rows
// or else the totals row, which always covers every row. Made for long
// blocks (100,000 rows): a new block is one reset, a sort one layout change,
// and cells are worked out only when shown.
//
//     auto *model = new ui::BlockTableModel(this);
//     model->setTotalsRule(ui::sumColumns(tr("Total"), written));
//     model->setRowLimit(300);
//     model->setBlock(std::move(block));
//     model->sortBy(2, /*ascending*/ false);   // -1: the order the rows came in
//
// Sorting: a numeric column by the cells' numbers, cells without one below
// every number; any other column by the texts lowercased, compared code by
// code (not by locale). Rows with equal keys keep the order they came in.

#include "shared/ui/block_data.h"

#include <QAbstractTableModel>

#include <optional>

namespace tandivo::ui {

class BlockTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // data(index, numberRole): the number behind the cell, or an invalid QVariant.
    static constexpr int numberRole = Qt::UserRole + 40;
    // data(index, rowKindRole): the row's RowKind as an int.
    static constexpr int rowKindRole = Qt::UserRole + 41;

    enum class RowKind { body, totals, serviceTotal };
    Q_ENUM(RowKind)

    explicit BlockTableModel(QObject *parent = nullptr);

    // The sort column stays when the new block still has it, else the rows
    // come in their order; the direction stays.
    void setBlock(Block block);
    const Block &block() const { return m_block; }
    // None (the default): no totals row.
    void setTotalsRule(BlockTotalsRule rule);
    // None (the default): every row.
    void setRowLimit(std::optional<int> limit);
    std::optional<int> rowLimit() const { return m_limit; }

    void sortBy(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool ascending() const { return m_ascending; }

    // Rows of the block that take part in the sort (all but the service's totals).
    int bodyRowCount() const { return int(m_order.size()); }
    int bodyRowsShown() const;
    bool isLimited() const { return bodyRowsShown() < bodyRowCount(); }
    bool hasTotalsRow() const;
    // The totals row's cells as last worked out (empty without a rule).
    const QList<BlockCell> &totals() const { return m_totals; }

    RowKind rowKind(int row) const;
    // The block's row shown at `row`; -1 for the totals row.
    int blockRow(int row) const;
    // The cell shown at (row, column), the totals row's included.
    const BlockCell &cellAt(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The view's own sorting (a header click): descending first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // After a new block, sort, limit or rule: the shown rows or totals changed.
    void arranged();

private:
    void arrange();
    void workOutTotals();

    Block m_block;
    QList<int> m_order;         // block rows taking part in the sort, in the order shown
    QList<int> m_serviceTotals; // block rows flagged as the service's totals
    QList<BlockCell> m_totals;
    BlockTotalsRule m_rule;
    std::optional<int> m_limit;
    int m_sortColumn = -1;
    bool m_ascending = false;
};

} // namespace tandivo::ui
