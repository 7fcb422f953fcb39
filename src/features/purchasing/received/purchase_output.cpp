/*
 * Turns a recorded purchase into an HTML document for printing, or into a text that is opened as a
 * WhatsApp link. Both paths read the shop's settings at the moment of the call and let
 * billCurrency settle the currency from the record and the shop's own. Printing is a coroutine
 * whose failures go through ui::guarded, while the WhatsApp path runs synchronously and shows its
 * own errors.
 */
#include "features/purchasing/received/purchase_output.h"

#include "platform/url_launcher.h"
#include "core/outcome.h"
#include "services/devices/devices.h"
#include "services/documents/document_html.h"
#include "services/documents/document_printing.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/whatsapp_link.h"
#include "services/purchasing/purchase_document.h"
#include "services/purchasing/supplier_payments.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::purchasing {

// The record comes by value because a coroutine keeps its own copy of such a parameter across
// suspensions. The HTML is complete before the co_await, so the settings reference is not used
// after it.
QCoro::Task<> printPurchase(QWidget *context, AppScope &scope, PurchaseRecord record)
{
    const BusinessSettings &settings = scope.settings().settings();
    QString html = documents::renderDocumentHtml(
        settings, purchaseDocument(record, billCurrency(record, settings.currency), scope.clock().now()));
    QCoro::Task<> printing = documents::printHtmlDocument(scope.devices(), std::move(html));
    QCoro::Task<bool> printed =
        ui::guarded(context, std::move(printing), ui::OnFailure::snackBar(QObject::tr("Print failed: ")));
    co_await std::move(printed);
}

void whatsappPurchase(QWidget *context, AppScope &scope, const PurchaseRecord &record)
{
    const BusinessSettings &settings = scope.settings().settings();
    const QString text = purchaseMessage(record, settings.shopName, billCurrency(record, settings.currency));
    const QString host = scope.shared<MessagingService>().chatHost();
    bool opened = false;
    // A throw leaves `opened` false as well, so `failed` has to be tested first, or the message it
    // carries would be lost.
    const std::exception_ptr failed = failureOf([&] {
        opened = scope.devices().urlLauncher().open(messaging::whatsappLink(host, QString(), text),
                                                    platform::UrlLauncher::Mode::External);
    });
    if (failed)
        showErrorSnackBar(context, QObject::tr("Could not open WhatsApp: %1").arg(ui::userMessage(failed)));
    else if (!opened)
        showErrorSnackBar(context, QObject::tr("Could not open WhatsApp."));
}

} // namespace tandivo::purchasing
