#pragma once

// The model behind a block table (block_table.h): the block's rows in the
// order chosen, at most a limit of them, then the service's own total rows
// or else the totals row, which always covers every row. Made for long
// blocks (100,000 rows): a new block is one reset, a sort one layout change,
// and cells are worked out only when shown. A long block (more rows than
// inlineRows) is sorted and totalled on a thread of its own: its rows show
// in the order they came, then in the order chosen, with the totals, as soon
// as that is ready (arranged(), isArranging()); a newer block or sort drops
// an older one's result.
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
// The totals rule may run on that other thread: it reads only what it is
// given and what it holds by value.

#include "shared/ui/block_data.h"

#include <QCoro/QCoroTask>

#include <QAbstractTableModel>

#include <memory>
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
    // Blocks longer than this are sorted and totalled off the interface thread.
    static constexpr int inlineRows = 20000;

    enum class RowKind { body, totals, serviceTotal };
    Q_ENUM(RowKind)

    explicit BlockTableModel(QObject *parent = nullptr);
    ~BlockTableModel() override;

    // The sort column stays when the new block still has it, else the rows
    // come in their order; the direction stays.
    void setBlock(Block block);
    // A block with its totals rule, its rows in the order they came and the
    // direction as a new model's: one reset (a table taking another block).
    void setBlock(Block block, BlockTotalsRule rule);
    const Block &block() const { return *m_block; }
    // None (the default): no totals row.
    void setTotalsRule(BlockTotalsRule rule);
    // None (the default): every row.
    void setRowLimit(std::optional<int> limit);
    std::optional<int> rowLimit() const { return m_limit; }

    void sortBy(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool ascending() const { return m_ascending; }
    // Whether a long block's order or totals are still being worked out.
    bool isArranging() const { return m_arranging; }
    // For tests: blocks longer than `rows` are arranged off the thread.
    void setInlineRows(int rows) { m_inlineRows = rows; }

    // Per column, the block rows holding its longest texts (by characters,
    // at most longestPerColumn): the cells that size the column. Worked out
    // with a new block's first arrangement, off the thread for a long block;
    // until then not known and empty.
    static constexpr int longestPerColumn = 64;
    bool longestKnown() const { return m_longestKnown; }
    const QList<QList<int>> &longestRows() const { return m_longest; }
    // The same over some rows of a block only (block rows, in any order).
    static QList<QList<int>> longestTexts(const Block &block, const QList<int> &rows);

    // Rows of the block that take part in the sort (all but the service's totals).
    int bodyRowCount() const { return int(m_arranged.order.size()); }
    int bodyRowsShown() const;
    bool isLimited() const { return bodyRowsShown() < bodyRowCount(); }
    bool hasTotalsRow() const;
    // The totals row's cells as last worked out (empty without a rule).
    const QList<BlockCell> &totals() const { return m_arranged.totals; }

    RowKind rowKind(int row) const;
    // The block's row shown at `row`; -1 for the totals row.
    int blockRow(int row) const;
    // The cell shown at (row, column), the totals row's included.
    const BlockCell &cellAt(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The view's own sorting (a header click).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The order and totals of a block for a sort: a pure function, run here
    // or on another thread.
    struct Arrangement
    {
        QList<int> order;         // block rows taking part in the sort, in the order shown
        QList<int> serviceTotals; // block rows flagged as the service's totals
        QList<BlockCell> totals;
        std::optional<QList<QList<int>>> longest; // when asked for: longestTexts over every row
    };
    static Arrangement arrange(const Block &block, int sortColumn, bool ascending,
                               const BlockTotalsRule &rule, bool findLongest = false);

Q_SIGNALS:
    // After a new block, sort, limit or rule took effect: the shown rows or totals changed.
    void arranged();

private:
    bool isLong() const { return m_block->rows.size() > m_inlineRows; }
    // Arranges now, or starts the work on its own thread for a long block.
    void rearrange(bool inReset);
    QCoro::Task<> arrangeOffThread(quint64 generation);
    void apply(Arrangement arrangement);
    void keepLongest(Arrangement &arrangement);

    std::shared_ptr<const Block> m_block;
    Arrangement m_arranged;
    QList<QList<int>> m_longest;
    bool m_longestKnown = false;
    BlockTotalsRule m_rule;
    std::optional<int> m_limit;
    int m_sortColumn = -1;
    bool m_ascending = false;
    int m_inlineRows = inlineRows;
    bool m_arranging = false;
    // Bumped by every change that needs a new arrangement: an older one's result is dropped.
    quint64 m_generation = 0;
};

} // namespace tandivo::ui
