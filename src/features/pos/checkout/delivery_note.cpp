/*
 * Copies the cart's lines, totals and customer into a receipt template marked as a delivery note,
 * reading the cart without changing it.
 */
#include "features/pos/checkout/delivery_note.h"

#include "features/pos/cart/cart_provider.h"
#include "services/documents/receipt_template.h"

namespace tandivo::pos {

QString deliveryNoteNumber(const QDateTime &at)
{
    // At 1000 ms after the epoch this gives "DN-RS" (27 is r, 28 is s); two notes made in the same
    // millisecond would share a number.
    return QStringLiteral("DN-") + QString::number(at.toMSecsSinceEpoch(), 36).toUpper();
}

ReceiptTemplate deliveryNoteFor(const CartProvider &cart, const BusinessSettings &settings,
                                const std::optional<QString> &userName, const QDateTime &at)
{
    ReceiptTemplate note;
    note.width = 42;
    note.settings = settings;
    note.title = QStringLiteral("DELIVERY NOTE");
    note.orderNo = deliveryNoteNumber(at);
    // Only the date shown depends on the time zone; the number comes from the epoch.
    note.date = at.toLocalTime();
    if (const std::optional<Customer> &customer = cart.customer())
        note.customerName = customer->name;
    note.servedBy = userName.value_or(QString());
    for (const CartLineRef &line : cart.lines()) {
        note.lines.push_back(
            ReceiptLine(line->displayName(), line->quantity, line->unitPrice, line->amount(), line->taxRate));
    }
    note.subtotal = cart.subtotal();
    note.taxTotal = cart.taxTotal();
    note.total = cart.total();
    note.paid = 0;
    note.deliveryNote = true;
    return note;
}

} // namespace tandivo::pos
