#pragma once

// Typed routes: the moves from one feature's screen to another feature's.
// A route is a small struct of what the page needs, with a name for the log;
// the feature that owns the page registers a maker for it, the caller opens
// it without knowing that feature.
//
//     // the customers feature, in registerCustomerRoutes(RouteRegistry &routes):
//     routes.addRoute<NewCustomerRoute>(
//         [](AppScope &scope, const NewCustomerRoute &) { return new CustomerEditorScreen(scope); });
//     // the till:
//     openRoute(this, m_scope, NewCustomerRoute{});
//
// A page that answers its caller takes the answer's callback in its route
// (say `std::function<void(Customer)> onSaved`), guarded by the caller's
// QPointer as the sign-in screen does with the password-reset page.

#include "data/models/customer.h"
#include "data/models/sales_order.h"

#include <QString>

#include <functional>
#include <optional>

namespace tandivo {

// The customer form for a new customer, e.g. from a sale's customer picker.
// The form loads the price tiers itself. On a save it closes and hands the
// saved customer to `onSaved` (guard the opener with a QPointer); going back
// calls nothing.
struct NewCustomerRoute
{
    static constexpr const char *name = "new customer";
    // The name typed into the picker, to start the form with.
    QString initialName;
    std::function<void(const Customer &)> onSaved;
};

// The product editor: a new product, or the product of that id.
struct ProductEditorRoute
{
    static constexpr const char *name = "product editor";
    std::optional<QString> productId;
};

// The sales document editor: a new document of `type` ("QUOTATION",
// "INVOICE" or "LAYBY"), or, with `source`, that recorded document corrected
// (a quotation is edited in place). After a save the editor closes and calls
// `onSaved` (guard the opener with a QPointer); going back calls nothing.
struct SalesEditorRoute
{
    static constexpr const char *name = "sales document editor";
    QString type;
    std::optional<SalesOrder> source;
    std::function<void()> onSaved;
};

// One recorded sales document with its actions.
struct SalesDocumentRoute
{
    static constexpr const char *name = "sales document";
    QString orderId;
};

// Pages the till opens full screen; their features register them.
struct ShiftRoute
{
    static constexpr const char *name = "till shift";
};
struct ReprintRoute
{
    static constexpr const char *name = "reprint receipt";
};
// A refund against an invoice found on the page. `onRefunded` runs once a
// refund was recorded and its receipt closed, as the page closes (guard the
// opener with a QPointer); going back calls nothing.
struct RefundRoute
{
    static constexpr const char *name = "refund a sale";
    std::function<void()> onRefunded;
};
struct TrackingRoute
{
    static constexpr const char *name = "serials and expiry";
};
struct KitchenDisplayRoute
{
    static constexpr const char *name = "kitchen display";
};

// The offers and vouchers manager (the settings section "Offers & Vouchers").
struct PricingManagerRoute
{
    static constexpr const char *name = "offers and vouchers";
};

} // namespace tandivo
