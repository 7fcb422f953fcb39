/*
 * Turns one sales order into HTML, a subject or summary text under the current business settings,
 * then hands it to the printing service or the shared send dialogs. The texts are built while the
 * caller's order reference is still valid, before any waiting begins. Printing returns a task to
 * await, while the two sending functions start theirs detached.
 */
#include "features/sales/document/document_output.h"

#include "features/sales/document/document_content.h"
#include "services/documents/document_printing.h"

#include "core/async.h"
#include "data/models/sales_order.h"
#include "services/messaging/send_dialogs.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::sales {

namespace {

// Takes its arguments by value because they live in the coroutine frame; a plain pointer to parent
// could dangle after a suspension.
QCoro::Task<> printPage(QPointer<QWidget> parent, AppScope *scope, QString html)
{
    if (!parent)
        co_return;
    QCoro::Task<> printing = documents::printHtmlDocument(scope->devices(), std::move(html));
    QCoro::Task<bool> printed =
        ui::guarded(parent, std::move(printing), ui::OnFailure::snackBar(QObject::tr("Print failed: ")));
    co_await std::move(printed);
}

} // namespace

// Not a coroutine itself, so order is read here and never kept across a wait. With a null parent
// the HTML stays empty and printPage ends at once.
QCoro::Task<> printSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order)
{
    QString html = parent ? documentHtml(order, scope.settings().settings()) : QString();
    return printPage(QPointer<QWidget>(parent), &scope, std::move(html));
}

void emailSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order)
{
    if (!parent)
        return;
    const BusinessSettings &settings = scope.settings().settings();
    // Stays empty when the order has no customer or the customer has no e-mail.
    QString to;
    if (order.customer && order.customer->email)
        to = *order.customer->email;
    startDetached(scope.shared<messaging::SendDialogs>().email(parent, to, documentHtml(order, settings),
                                                               emailSubject(order, settings),
                                                               summaryText(order, settings)));
}

void whatsAppSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order)
{
    if (!parent)
        return;
    QString phone;
    if (order.customer && order.customer->phone)
        phone = *order.customer->phone;
    startDetached(scope.shared<messaging::SendDialogs>().whatsapp(
        parent, summaryText(order, scope.settings().settings()), phone));
}

} // namespace tandivo::sales
