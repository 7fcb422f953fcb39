#pragma once

// The count sheet's content: the search over name, SKU and barcodes (a
// scanned code finds its line), the line of help with how many lines are
// still to count, and the table of lines with their "Counted" fields. Every
// keystroke in a field is handed on as typed. Made for a whole shop's count
// (a hundred thousand lines): the sheet comes made, with its index and search
// texts, from off the interface thread; a search of a large sheet runs on a
// thread of its own (the newest wins); the table paints only what shows, the
// header's tally follows each edit, and leaving lets the rows go on another
// thread.
//
//     auto *view = new CountSheetView(this);
//     connect(view, &CountSheetView::countTyped, queue, [queue](const QString &key, const QString &text) {
//         queue->queue(key, text);
//     });
//     view->setSheet(co_await readCountSheet(api, id, products));
//
// Object names: "countSearch", "countHelp", "countSheet" (its field "counted").

#include "services/stock/count_sheet.h"

#include <QCoro/QCoroTask>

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
    // From this many lines on, a search runs off the interface thread.
    static constexpr qsizetype offThreadRows = 4000;

    explicit CountSheetView(QWidget *parent = nullptr);
    ~CountSheetView() override;

    // The lines anew; a field typed into here keeps its text.
    void setRows(const QList<StocktakeLine> &lines, const ProductLookup &product);
    // The same with a sheet made elsewhere (off the interface thread).
    void setSheet(CountSheet sheet);
    // These counts reached the service.
    void markSaved(const QList<PendingCount> &counts);

    const QList<CountRow> &rows() const { return m_sheet.rows; }
    int countedCount() const { return m_sheet.counted; }
    // Lines showing a figure that does not read; completion waits until there are none.
    int unreadableCount() const { return m_sheet.unreadable; }
    // True while the rows of a search are still to come.
    bool isSearching() const { return m_searching; }
    ui::LineTable *table() const { return m_table; }
    ui::SearchField *search() const { return m_search; }

Q_SIGNALS:
    void countTyped(const QString &key, const QString &text);
    // The rows of the current search are shown.
    void searched();

private:
    void showRows(bool newSheet);
    QCoro::Task<> searchOffThread(int number, QStringList searchTexts, QString search);
    void typed(int row, const QString &text);
    void updateHelp();

    ui::SearchField *m_search;
    QLabel *m_help;
    ui::LineModel<int> *m_model = nullptr;
    ui::LineTable *m_table = nullptr;
    CountSheet m_sheet;
    // What was typed here, by key: it outlives a reload of the lines.
    QHash<QString, QString> m_typed;
    int m_searchNumber = 0;
    bool m_searching = false;
};

} // namespace tandivo::stock
