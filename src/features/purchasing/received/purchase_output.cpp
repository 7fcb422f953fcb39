#include "features/purchasing/received/purchase_output.h"

#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/documents/document_html.h"
#include "services/documents/document_printing.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/whatsapp_link.h"
#include "services/purchasing/purchase_document.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::purchasing {

QCoro::Task<> printPurchase(QWidget *context, AppScope &scope, PurchaseRecord record)
{
    QPointer<QWidget> parent(context);
    const BusinessSettings &settings = scope.settings().settings();
    QString html = documents::renderDocumentHtml(
        settings, purchaseDocument(record, settings.currency, scope.clock().now()));
    std::exception_ptr error;
    try {
        QCoro::Task<> printing = documents::printHtmlDocument(scope.devices(), std::move(html));
        co_await std::move(printing);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && parent)
        showErrorSnackBar(parent, QObject::tr("Print failed: %1").arg(ui::userMessage(error)));
}

void whatsappPurchase(QWidget *context, AppScope &scope, const PurchaseRecord &record)
{
    const BusinessSettings &settings = scope.settings().settings();
    const QString text = purchaseMessage(record, settings.shopName, settings.currency);
    const QString host = scope.shared<MessagingService>().chatHost();
    try {
        if (!scope.devices().urlLauncher().open(messaging::whatsappLink(host, QString(), text),
                                                platform::UrlLauncher::Mode::External))
            showErrorSnackBar(context, QObject::tr("Could not open WhatsApp."));
    } catch (...) {
        showErrorSnackBar(context,
                          QObject::tr("Could not open WhatsApp: %1").arg(ui::userMessage(std::current_exception())));
    }
}

} // namespace tandivo::purchasing
