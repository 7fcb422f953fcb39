#pragma once

// One recorded sales document with its status and every action the
// document and the user's role allow: convert a quotation, receive a payment,
// card payment, payment link, print, send, e-mail a receipt, correct or edit,
// delete with a reason. One action at a time: while one waits for the
// service, every action control is disabled. After a deletion the page
// closes itself.
//
// Object names: "documentStatus", "documentConvert", "documentReceivePayment",
// "documentPrintPdf", "documentPrint", "documentEdit", "documentSend",
// "documentMore"; the menus' entries are named by their keys ("email",
// "whatsapp", "link", "receipt", "expresspay", "correct", "delete").

#include "data/models/sales_order.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppBar;
class AppScope;
} // namespace tandivo

namespace tandivo::sales {

class InvoiceScreen : public QWidget
{
    Q_OBJECT
public:
    InvoiceScreen(AppScope &scope, QString orderId, QWidget *parent = nullptr);

    QCoro::Task<> load();
    const std::optional<SalesOrder> &order() const { return m_order; }

private:
    void showLoading();
    void showFailure(std::exception_ptr error);
    void showDocument();
    QWidget *actionBar(const SalesOrder &order);
    // Runs `action` unless another is under way; every control is disabled meanwhile.
    void runAction(std::function<QCoro::Task<>()> action);
    void setActionsEnabled(bool enabled);

    QCoro::Task<> convertToInvoice();
    QCoro::Task<> receivePayment();
    QCoro::Task<> remove();
    QCoro::Task<> emailReceipt();
    QCoro::Task<> cardPayment();
    QCoro::Task<> paymentLink();
    void correct();

    AppScope &m_scope;
    QString m_orderId;
    AppBar *m_bar;
    QStackedWidget *m_pages;
    QWidget *m_loadingPage;
    QWidget *m_current = nullptr;
    std::optional<SalesOrder> m_order;
    QList<QWidget *> m_actions;
    bool m_busy = false;
    bool m_converting = false;
    ActionKey m_paymentKey;
};

} // namespace tandivo::sales
