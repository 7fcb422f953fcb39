#pragma once

// A block of figures as a table: numeric columns right-aligned and red below
// zero, an optional "Sort by" line (a column, then the direction), an
// optional limit of rows shown with a note under it, and a totals row that
// is always last and covers every row, by the caller's rule. A row flagged
// as the service's own total stays last, out of the sort, in place of the
// totals row. For a document-like table that shows every row and never
// scrolls (a text view, a page), see block_document.h.
//
//     auto *table = new ui::BlockTable(QStringLiteral("salesTable"), this);
//     table->setSortable(true);
//     table->setRowLimit(300, [](int shown, int all) {
//         return tr("Showing %1 of %2. Use the Text view or export for the full list.").arg(shown).arg(all);
//     });
//     table->setTotalsRule(ui::sumColumns(tr("Total"), written));   // block_data.h
//     table->setFitToRows(true);       // as tall as its rows, inside a scrolling page
//     table->setBlock(std::move(block));
//
// Its parts, after its own name N: "NSort" (the column list: "Default", then
// each column), "NDirection" (the arrow), "NView" (the QTableView), "NNote"
// and "NEmpty" (the text shown for a block without rows, "No data." unless set).

#include "shared/ui/block_data.h"
#include "shared/ui/block_table_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QTableView;
class QToolButton;

namespace tandivo::ui {

class BlockTable : public QWidget
{
    Q_OBJECT
public:
    explicit BlockTable(const QString &objectName, QWidget *parent = nullptr);

    void setBlock(Block block);
    void setTotalsRule(BlockTotalsRule rule);
    // Another block with its rule, in its rows' own order, as a new table
    // would show it: one arrangement and one measure.
    void setBlock(Block block, BlockTotalsRule rule);
    // The "Sort by" line; off unless set.
    void setSortable(bool sortable);
    // The note under a limited table, from the rows shown and all rows.
    using LimitNote = std::function<QString(int shown, int all)>;
    // At most `limit` rows shown (the totals still cover all); none: every row.
    // Without a note: "Showing 300 of 1,204 rows."
    void setRowLimit(std::optional<int> limit, LimitNote note = {});
    // On: as tall as all its rows, for a table inside a scrolling page. Off
    // (the default): it scrolls its rows itself.
    void setFitToRows(bool fit);
    void setEmptyText(const QString &text);

    BlockTableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void followModel();
    void fillSortList();
    void showDirection();
    void measureCells();
    QList<int> sampleRows() const;
    QList<int> widestCells(const QList<QList<int>> &rowsPerColumn) const;
    void measureColumns();
    void fitColumns();
    void fitHeight();
    int headerHeight();

    BlockTableModel *m_model;
    QWidget *m_controls;
    QComboBox *m_sort;
    QToolButton *m_direction;
    QTableView *m_view;
    QLabel *m_note;
    QLabel *m_empty;
    LimitNote m_limitNote;
    QList<int> m_cellWidths; // each column's widest cell of the block, or of a sample of it
    bool m_measuredAll = false;
    QList<int> m_natural; // each column's own width, before the spare is shared out
    // The headings last measured and their widths: a table refilled with
    // block after block of the same columns measures them once.
    QStringList m_titles;
    QList<int> m_titleWidths;
    int m_headerHeight = -1;
    std::optional<bool> m_shownUp; // the direction the arrow shows
    bool m_sortable = false;
    bool m_fit = false;
};

} // namespace tandivo::ui
