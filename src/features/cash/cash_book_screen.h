#pragma once

// The ledger of one cash book: its balance and totals, its entries (the
// latest 300 for the dates and category chosen, narrowed on the screen by
// type and search, shown as they arrive), and "Cash in", "Cash out" and the move to another book.
// A tapped entry opens the entry sheet; an expense never corrected asks
// first whether to edit it or to correct it. Filter changes that overlap:
// the newest load wins. Only the owner of the business sees it.

#include "services/cash/cash_records.h"

#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QToolButton;

namespace tandivo {
class AppScope;
class AppBar;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class LoadStack;
class Notice;
class RecordListView;
class SearchField;
class SegmentedControl;
template <typename R> class RecordModel;
} // namespace tandivo::ui

namespace tandivo::cash {

class CashBookScreen : public QWidget
{
    Q_OBJECT
public:
    CashBookScreen(AppScope &scope, CashBook book, QWidget *parent = nullptr);
    ~CashBookScreen() override;

    QCoro::Task<> load();

Q_SIGNALS:
    // The newest load ended, shown or failed.
    void ledgerSettled();

private:
    void settle();
    QCoro::Task<> addEntry(QString type);
    QCoro::Task<> editEntry(CashEntry entry);
    QCoro::Task<> openSheet(QString type, std::optional<CashEntry> entry, bool correcting);
    QCoro::Task<> pickDates();
    // The constructor's parts: the search and filter controls, the ledger list, the bar of actions.
    void buildFilters();
    void buildList();
    QWidget *buildActions();
    // A page of the entries of load `load`, shown at once.
    void showPage(int load, QList<CashEntry> rows);
    void showHeader();
    void showEntries();
    void setCategoryOptions();
    void clearFilters();
    bool narrowed() const;

    AppScope &m_scope;
    CashBook m_book;
    QList<CashEntry> m_entries;
    QList<CashBook> m_books;
    QList<CashCategory> m_categories;
    QString m_typeFilter = QStringLiteral("ALL");
    std::optional<std::pair<QDate, QDate>> m_range;
    std::optional<QString> m_categoryId;
    ui::LoadSequence m_loads;
    int m_pagesOf = 0;      // the load whose entries are shown
    bool m_reading = false; // a load runs

    AppBar *m_bar;
    ui::LoadStack *m_pages;
    bool m_permitted = false;
    QWidget *m_content = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_opened = nullptr;
    ui::SearchField *m_search = nullptr;
    ui::SegmentedControl *m_type = nullptr;
    QPushButton *m_dates = nullptr;
    QToolButton *m_clearDates = nullptr;
    SearchPickerField *m_category = nullptr;
    ui::Notice *m_limit = nullptr;
    ui::RecordListView *m_list = nullptr;
    ui::RecordModel<CashEntry> *m_model = nullptr;
    QPushButton *m_move = nullptr;
};

} // namespace tandivo::cash
