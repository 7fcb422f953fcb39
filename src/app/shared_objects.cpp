/*
 * Hands the scope a factory for each type that screens share, so that screens ask the scope for
 * the object instead of building it. A factory takes what it needs from the scope it is given,
 * which is how the payment link senders reach the send dialogs. The route registry is the
 * exception to making things on demand, as it is asked for here at once.
 */
#include "app/shared_objects.h"

#include "app/routes.h"
#include "features/messaging/message_dialogs.h"
#include "features/payments/payment_dialogs.h"
#include "features/pos/till_objects.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/send_dialogs.h"
#include "services/net/server_locator.h"
#include "services/net/shop_server_search.h"
#include "services/payments/link_senders.h"
#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"

namespace tandivo {

void provideSharedObjects(AppScope &scope)
{
    scope.provide<RouteRegistry>([](AppScope &) {
        auto routes = std::make_unique<RouteRegistry>();
        registerRoutes(*routes);
        return routes;
    });
    // Made now, so that a page or tile registered twice stops the start rather
    // than the first screen that asks for one.
    scope.shared<RouteRegistry>();
    pos::provideTillObjects(scope);
    // The cloud address is read when the search is made, not when this factory is provided.
    scope.provide<ShopServerSearch>([](AppScope &s) { return shopServerSearchFor(s.serverLocator().cloudUrl()); });
    scope.provide<MessagingService>([](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
    messaging::provideSendDialogs(scope);
    payments::providePaymentDialogs(scope);
    // A payment link goes out through the same send dialogs.
    scope.provide<payments::LinkSenders>([](AppScope &s) {
        auto senders = std::make_unique<payments::LinkSenders>();
        // Both functions below keep this bare pointer, so the scope's SendDialogs must live as
        // long as the senders are used.
        messaging::SendDialogs *dialogs = &s.shared<messaging::SendDialogs>();
        senders->whatsapp = [dialogs](QWidget *context, QString message, QString phone) {
            return dialogs->whatsapp(context, std::move(message), std::move(phone));
        };
        senders->email = [dialogs](QWidget *context, QString to, QString html, QString subject,
                                   QString text) {
            return dialogs->email(context, std::move(to), std::move(html), std::move(subject),
                                  std::move(text));
        };
        return senders;
    });
}

} // namespace tandivo
