#pragma once

// The Received stage of Goods In: the purchases the service recorded (every
// one but the orders still awaited), newest as the service gives them, each
// with its supplier, size, reference, date, total and what is still owed.
// One list over a model (the rows are painted, never a widget a row), read
// off the interface thread, so twenty thousand receipts scroll as a few do;
// the newest answer wins. A row opens the purchase view. When the purchases
// did not arrive: why, and "Retry".
//
// Object names: "receivedPage", "purchasesFailed", "noPurchases",
// "receiptCount", "refreshPurchases", "receivedList" (its table
// "receivedListTable").

#include "services/purchasing/purchase_record.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <boost/json/array.hpp>

#include <optional>

class QLabel;
class QStackedWidget;

namespace tandivo {
class AppScope;
class EmptyState;
} // namespace tandivo
namespace tandivo::ui {
class RecordListView;
}

namespace tandivo::purchasing {

class ReceivedModel;

class ReceivedPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReceivedPage(AppScope &scope, QWidget *parent = nullptr);

    // The recorded purchases in the service's order, or why they did not come.
    void setPurchases(QList<PurchaseRecord> purchases, const std::optional<QString> &error);

    // True while an answer is being read into rows.
    bool preparing() const { return m_preparing; }
    ReceivedModel *model() const { return m_model; }
    ui::RecordListView *list() const { return m_list; }

Q_SIGNALS:
    void openRequested(tandivo::purchasing::PurchaseRecord record);
    void reloadRequested();

private:
    QCoro::Task<> prepare(QList<PurchaseRecord> purchases, quint64 number);
    void showPanel(EmptyState *panel);

    AppScope &m_scope;
    QStackedWidget *m_stack;
    QWidget *m_listPage;
    QLabel *m_count;
    ui::RecordListView *m_list;
    ReceivedModel *m_model;
    EmptyState *m_panel = nullptr;
    quint64 m_generation = 0;
    bool m_preparing = false;
};

} // namespace tandivo::purchasing
