#pragma once

// What a completed sale leaves behind: the document written to the outbox
// (and uploaded as a "sales_order"), the till receipt, and whether the cash
// drawer opens. Built from the cart as it stands when the sale is recorded.

#include "core/json.h"
#include "features/pos/cart/cart_line.h"
#include "features/pos/checkout/serial_entry.h"
#include "features/pos/checkout/tenders.h"
#include "services/documents/receipt_template.h"
#include "services/sales/sales_document_draft.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::pos {

// What the sale document takes from outside the cart.
struct SaleContext
{
    std::optional<QString> branchId;
    std::optional<QString> customerId;
    bool restaurant = false; // a restaurant or hotel business
    QString serviceType;     // "DINE_IN", "TAKEAWAY" or "DELIVERY"
    std::optional<QString> tableId;
    std::optional<QString> shiftId;
};

// The line's own discount and its offer discount together, as a percentage
// of its gross: 0 to 100, at most six decimals.
double effectiveDiscountPct(const CartLine &line);

// The "INVOICE" document as a typed draft, whose body the sales-document
// service writes (keys in the order the service reads them). The restaurant
// keys only for a restaurant sale (the table only when dine-in), the shift
// only when one is open. `serials` has one entry per cart line (none for a
// line that took no serials). "clientUuid" comes from the service's key.
// The tenders' amounts and "amountPaid" are rounded to cents; a unit price
// goes as the line has it (a bundle's unit price may hold part of a cent).
SalesDocumentDraft saleDocument(const QList<CartLineRef> &lines,
                                const QList<std::optional<SerialResult>> &serials,
                                const PaymentResult &payment, double total, const SaleContext &context);

struct ReceiptFacts
{
    BusinessSettings settings;
    QDateTime now;
    std::optional<QString> customerName;
    QString servedBy;
    double subtotal = 0;
    double taxTotal = 0;
    double total = 0;
};

// The 42-column receipt of the sale, numbered "LOCAL-" and the time in
// milliseconds since the epoch.
ReceiptTemplate saleReceipt(const QList<CartLineRef> &lines, const PaymentResult &payment,
                            const ReceiptFacts &facts);

// Whether this sale opens the drawer: "every_sale" always, "manual" never,
// anything else (or no profile) when a recorded tender is cash.
bool drawerShouldFireFor(const std::optional<QString> &drawerFires, const PaymentResult &payment);

} // namespace tandivo::pos
