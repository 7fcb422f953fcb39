#pragma once

// The sales hub: quotations, invoices and lay-by orders by tab, a search over
// all of them by the service, cancelled and corrected documents hidden until
// asked for, and the ways on: one document, a new document of the tab's type,
// receiving a customer's payment, a refund. The list loads again whenever the
// user comes back from a page it opened.
//
// Object names: the search "salesSearch", the tabs "salesTabs" (chips
// "salesTabs_QUOTATION", ...), the list "salesList" (its table
// "salesListTable"), "salesToggleClosed", the floating "salesNewDocument",
// the app bar's "salesReceivePayment" and "salesRefund".

#include "data/models/sales_order.h"
#include "features/sales/list/sales_list_rules.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class FilterChips;
class RecordListView;
class SearchField;
} // namespace tandivo::ui

namespace tandivo::sales {

class SalesListModel;
struct SalesTab;

class SalesListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SalesListScreen(AppScope &scope, QWidget *parent = nullptr);
    ~SalesListScreen() override;

    // Reads the documents for the current search; an answer overtaken by a
    // newer load is dropped, a failure keeps the documents held so far.
    QCoro::Task<> load();

private:
    void searchFor(const QString &query);
    // Works out the visible rows from the held documents (or shows `ready`,
    // worked out already); `loaded` after an answer.
    void showDocuments(bool loaded = false, std::optional<VisibleDocuments> ready = std::nullopt);
    const SalesTab &currentTab() const;
    // Pushes a page; the list loads again when it is on top once more.
    void leaveFor(const std::function<void()> &open);
    void pageShown(QWidget *page);
    void openDocument(int row);
    void openEditor();

    AppScope &m_scope;
    SalesListModel *m_model;
    ui::RecordListView *m_list;
    ui::SearchField *m_search;
    ui::FilterChips *m_tabs;
    QPushButton *m_toggleClosed;
    QPushButton *m_add;
    QList<SalesOrder> m_orders;
    QString m_query;
    bool m_showClosed = false;
    bool m_reloadOnReturn = false;
};

} // namespace tandivo::sales
