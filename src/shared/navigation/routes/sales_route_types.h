#pragma once

// Typed routes to the sales documents' pages (see route_registry.h).

#include "data/models/sales_order.h"

#include <QString>

#include <functional>
#include <optional>

namespace tandivo {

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

} // namespace tandivo
