#pragma once

// A block of figures as a still, document-like table: every row in the
// order given, no sorting, no scroll of its own (it is as tall as its rows,
// for a text view or a page), columns sharing the width by how long their
// texts are. Numeric columns right-aligned and red below zero; the totals
// row last, by the caller's rule, and left out when all its cells are empty;
// a row flagged as the service's own total in its place. With six columns
// or more every cell keeps to one line, cut with an ellipsis; with fewer,
// long cells wrap.
//
//     auto *table = new ui::BlockDocument(QStringLiteral("salesText"), this);
//     table->setTotalsRule(ui::sumColumns(tr("Total"), written));   // block_data.h
//     table->setBlock(std::move(block));
//     column->addWidget(table);       // inside a scrolling page
//
// Painted, not a widget per cell: a long block costs only the rows in view.

#include "shared/ui/block_data.h"

#include <QHash>
#include <QList>
#include <QWidget>

namespace tandivo::ui {

class BlockDocument : public QWidget
{
    Q_OBJECT
public:
    // Dense (one line per cell) from this many columns on.
    static constexpr int denseFrom = 6;
    // Longer blocks are laid out only for the width they are given.
    static constexpr int exactRowsUpTo = 100;

    explicit BlockDocument(const QString &objectName, QWidget *parent = nullptr);

    void setBlock(Block block);
    void setTotalsRule(BlockTotalsRule rule);
    // Shown for a block without rows; "No data." unless set.
    void setEmptyText(const QString &text);

    const Block &block() const { return m_block; }
    // The totals row's cells; empty when there is none (no rule, all cells
    // empty, or a row of the service's own total).
    const QList<BlockCell> &totals() const { return m_totals; }
    bool isDense() const { return m_block.columns.size() >= denseFrom; }
    // Each column's share of the width (they add up to 1).
    QList<double> columnShares() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // One painted row: a block row, the header (-1) or the totals (-2).
    struct Line
    {
        int row;
        int top;
        int height;
    };
    void rearrange();
    void layOut(int width) const;
    // One line per row: no block is shorter.
    int leastHeight() const;
    const BlockCell &cellOf(int row, int column) const;

    Block m_block;
    BlockTotalsRule m_rule;
    QList<BlockCell> m_totals;
    QList<int> m_order; // body rows, then the service's totals
    QString m_emptyText;
    QList<double> m_weights;
    // Laid out for one width at a time.
    mutable int m_laidOutFor = -1;
    mutable QList<Line> m_lines;
    mutable QList<int> m_columnLeft;
    mutable int m_height = 0;
    // The layout asks for several widths in turn: each one's height is
    // measured once per block, and each cell's one-line width once per font.
    mutable QHash<int, int> m_heightFor;
    mutable QList<int> m_advance; // (row + 2) * columns + column; row -2 the totals, -1 the header
};

} // namespace tandivo::ui
