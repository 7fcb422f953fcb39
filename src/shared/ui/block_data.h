#pragma once

// What a block table shows: columns, rows of cells, and the rule of its
// totals row. A cell keeps the number behind its text (or none), so sorting
// and totals never read a rounded text back.
//
//     ui::Block block;
//     block.columns = {{tr("Product")}, {tr("Sold"), true}, {tr("Revenue"), true}};
//     for (const Line &l : lines)
//         block.rows.append({{{l.name}, ui::numberCell(l.qty, format::grouped(l.qty, 0)),
//                             ui::numberCell(l.revenue, format::money(currency, l.revenue))}});
//     block.rows.append({.cells = {{tr("All")}, {}, ui::numberCell(sum, ...)}, .serviceTotal = true});
//
//     // A totals row of the caller's making, over every row in the order shown:
//     ui::BlockTotalsRule totals = [](const QList<ui::BlockColumn> &, const ui::BlockRowsView &rows) {
//         return QList<ui::BlockCell>{{tr("Total · %n rows", nullptr, rows.size())}};
//     };
//     // Or the common one: numeric columns summed, the first text column labelled.
//     totals = ui::sumColumns(tr("Total"), [currency](int, double sum) { return format::money(currency, sum); });
//
// Rows may be shorter than the columns (the rest shows empty) or longer (the
// rest is not shown).

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tandivo::ui {

struct BlockCell
{
    QString text;
    std::optional<double> number; // what sorting and totals use; none: no number
};

// A cell of a number, with the text it is shown as.
inline BlockCell numberCell(std::optional<double> number, QString text)
{
    return {std::move(text), number};
}

struct BlockRow
{
    QList<BlockCell> cells;
    // The service's own total: shown last, out of the sort and the limit,
    // and the table then makes no totals row of its own.
    bool serviceTotal = false;

    // The cell at `column`; an empty one past the row's end.
    const BlockCell &cell(int column) const;
};

struct BlockColumn
{
    QString title;
    // Right-aligned, sorted by number, red below zero.
    bool numeric = false;
};

struct Block
{
    QList<BlockColumn> columns;
    QList<BlockRow> rows;
};

// Rows in the order a table shows them, without the service's own total.
class BlockRowsView
{
public:
    BlockRowsView(const QList<BlockRow> &rows, const QList<int> &order) : m_rows(&rows), m_order(&order) {}

    int size() const { return int(m_order->size()); }
    bool isEmpty() const { return m_order->isEmpty(); }
    const BlockRow &at(int i) const { return m_rows->at(m_order->at(i)); }

    class const_iterator
    {
    public:
        const_iterator(const BlockRowsView *view, int i) : m_view(view), m_i(i) {}
        const BlockRow &operator*() const { return m_view->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_i != other.m_i; }

    private:
        const BlockRowsView *m_view;
        int m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    const QList<BlockRow> *m_rows;
    const QList<int> *m_order;
};

// The cells of the totals row, from the columns and every row in the order
// shown; cells missing at the end show empty. Asked again after each change
// of rows or order.
using BlockTotalsRule = std::function<QList<BlockCell>(const QList<BlockColumn> &columns, const BlockRowsView &rows)>;

// Each numeric column's numbers summed and written by `written` (a column
// without any number stays empty); `label` in the first column that is not
// numeric.
BlockTotalsRule sumColumns(QString label, std::function<QString(int column, double sum)> written);

} // namespace tandivo::ui
