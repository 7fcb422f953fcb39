#pragma once

// The count sheet's content: the search over name, SKU and barcodes (a
// scanned code finds its line), the line of help with how many lines are
// still to count, and the table of lines with their "Counted" fields. Every
// keystroke in a field is handed on as typed. Made for 10,000 lines: the
// table paints only what shows and the header's tally follows each edit.
//
//     auto *view = new CountSheetView(this);
//     connect(view, &CountSheetView::countTyped, queue, [queue](const QString &key, const QString &text) {
//         queue->queue(key, text);
//     });
//     view->setRows(countRows(lines, lookup));
//
// Object names: "countSearch", "countHelp", "countSheet" (its field "counted").

#include "services/stock/count_sheet.h"

#include <QWidget>

class QLabel;

namespace tandivo::ui {
class LineTable;
class SearchField;
template <typename R> class LineModel;
} // namespace tandivo::ui

namespace tandivo::stock {

class CountSheetView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int countedColumn = 2;

    explicit CountSheetView(QWidget *parent = nullptr);

    // The lines anew; fields of keys already shown keep their text.
    void setRows(const QList<StocktakeLine> &lines, const ProductLookup &product);
    // The same with rows made elsewhere (off the interface thread: a count
    // has a hundred thousand lines, each with its search text).
    void setCountRows(QList<CountRow> rows);
    // These counts reached the service.
    void markSaved(const QList<PendingCount> &counts);

    const QList<CountRow> &rows() const { return m_rows; }
    int countedCount() const { return m_counted; }
    // Lines showing a figure that does not read; completion waits until there are none.
    int unreadableCount() const { return m_unreadable; }
    ui::LineTable *table() const { return m_table; }
    ui::SearchField *search() const { return m_search; }

Q_SIGNALS:
    void countTyped(const QString &key, const QString &text);

private:
    void showRows();
    void typed(int row, const QString &text);
    void updateHelp();

    ui::SearchField *m_search;
    QLabel *m_help;
    ui::LineModel<int> *m_model = nullptr;
    ui::LineTable *m_table = nullptr;
    QList<CountRow> m_rows;
    QHash<QString, int> m_rowOfKey;
    int m_counted = 0;
    int m_unreadable = 0;
};

} // namespace tandivo::stock
