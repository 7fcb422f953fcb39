#pragma once

// Refunds against an earlier invoice: find the invoice by its number, tick
// the lines and quantities that come back, confirm how the money goes back,
// and the refund goes straight to the service; its receipt is then shown,
// ready to print, and the screen closes when that is closed. A failed refund
// keeps the invoice, ticks and quantities; confirming the same selection
// again retries the same refund (one client UUID), so a lost answer never
// records it twice. An attempt whose answer never came is kept on disk and
// settled before its invoice is refunded again: when the invoice is opened
// (also after a restart), and before another selection is sent; the lines
// then offer only what is left once the invoice's refunds are read.
//
// Object names: "refundScreen"; the picker's "refundSalesSearch",
// "refundSalesSearchButton", "refundSalesList"; the lines panel's (see
// refund_lines_panel.h); the app bar's "backButton".

#include "data/models/sales_order.h"
#include "services/sales/refund_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class QStackedWidget;

namespace tandivo {
class AppBar;
class AppScope;
} // namespace tandivo

namespace tandivo::sales {

class RefundLinesPanel;
class SaleSearchList;

class RefundScreen : public QWidget
{
    Q_OBJECT
public:
    // `onRefunded` runs when a refund was recorded and its receipt closed,
    // just before the screen closes.
    explicit RefundScreen(AppScope &scope, std::function<void()> onRefunded = {}, QWidget *parent = nullptr);

private:
    QCoro::Task<> pick(SalesOrder sale);
    QCoro::Task<> process();
    RefundService refunds() const;
    static QString earlierRecordedText(const QString &orderNo);
    void back();
    void showPicker();

    AppScope &m_scope;
    std::function<void()> m_onRefunded;
    AppBar *m_bar;
    QStackedWidget *m_pages;
    SaleSearchList *m_picker;
    RefundLinesPanel *m_lines;
    bool m_chosen = false;
    bool m_processing = false;
    ActionKey m_refundKey;
};

} // namespace tandivo::sales
