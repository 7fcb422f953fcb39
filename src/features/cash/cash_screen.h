#pragma once

// "Cash Tracker": the business's cash books with their balances and the
// total cash on hand in the business currency (a book kept in another
// currency is left out and the total says so), the "Today isn't written up
// yet" nudge once the daily reminder time has passed with nothing recorded
// today, and the way to each book's ledger, the categories and a new book.
// Only the owner of the business sees it; anyone else gets "Not permitted".

#include "services/cash/cash_records.h"

#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class LoadStack;
}

namespace tandivo::cash {

class CashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    QCoro::Task<> checkNudge(int load);
    QCoro::Task<> editBook(std::optional<CashBook> existing);
    void openBook(const CashBook &book);
    void showBooks();
    // Runs a load when the page pushed from here goes.
    void reloadAfter(QWidget *page);

    AppScope &m_scope;
    ui::LoadStack *m_pages;
    bool m_permitted = false;
    QWidget *m_empty;
    QWidget *m_listPage;
    QVBoxLayout *m_list;
    QWidget *m_scroll;
    QList<CashBook> m_books;
    bool m_nudgeShown = false;
    ui::LoadSequence m_loads;
};

} // namespace tandivo::cash
