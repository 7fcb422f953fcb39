#pragma once

// Printing and sending one recorded sales document, for the document view's
// "Print", "Email" and "WhatsApp". Sending returns at once and goes on while
// `parent` is shown; whatever is left when it goes is dropped. Printing is
// awaited, so that its button stays off until the page is handed over.
//
//     co_await printSalesDocument(this, m_scope, m_order); // the A4 page, through the browser
//     emailSalesDocument(this, m_scope, m_order);   // "Send by Email", page and summary
//     whatsAppSalesDocument(this, m_scope, m_order); // "Send by WhatsApp", the summary

#include <QCoro/QCoroTask>

class QWidget;

namespace tandivo {
class AppScope;
struct SalesOrder;
} // namespace tandivo

namespace tandivo::sales {

// Renders with the business settings of this moment and prints through the
// browser; a failure shows "Print failed: " and its text in a snack bar.
QCoro::Task<> printSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order);

// Opens the e-mail dialog to the customer's e-mail ("" for none) with the
// document's subject, its A4 page and its summary.
void emailSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order);

// Opens the WhatsApp dialog with the summary and the customer's phone.
void whatsAppSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order);

} // namespace tandivo::sales
