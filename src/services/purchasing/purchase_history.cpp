/*
 * Decides what the history screens show for purchase records: which ones are listed, the texts of
 * a row, and the actions open to a record. The functions hold no state and work from the record
 * handed in. Status is compared as exact text.
 */
#include "services/purchasing/purchase_history.h"

#include "core/format.h"
#include "services/purchasing/goods_receipt.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo::purchasing {

namespace {

QString historyText(const char *text)
{
    return QCoreApplication::translate("tandivo::purchasing::PurchaseHistory", text);
}

const QString kOrdered = QStringLiteral("ORDERED");

} // namespace

QList<PurchaseRecord> receiptsOf(const QList<PurchaseRecord> &records)
{
    QList<PurchaseRecord> out;
    for (const PurchaseRecord &r : records) {
        // Only this one status is held back, so a record with an empty or unfamiliar status is
        // still listed.
        if (r.status != kOrdered)
            out.append(r);
    }
    return out;
}

QString noReceiptsMessage(int ordered)
{
    if (ordered == 0)
        return historyText("Goods receipts appear here once stock is received. If you know you have received goods, pull "
                  "down to refresh - the list may not have arrived.");
    return historyText("%1 purchase(s) are still on order. They appear here as receipts once the goods land - until then "
              "they are under On Order.")
        .arg(ordered);
}

HistoryRow historyRow(const PurchaseRecord &r, const QString &currency)
{
    HistoryRow row;
    // A missing balance counts as 0 for the row, whereas purchaseActions asks billBalance().
    const double balance = r.balance.value_or(0);
    row.settled = !isOwing(balance);
    row.title = r.purchaseNo + QStringLiteral(" · ") + r.supplierName;
    row.subtitle = historyText("%1 item(s)").arg(r.movements.size());
    if (r.reference)
        row.subtitle += QStringLiteral(" • ") + *r.reference;
    // created() only tests that the date reads; the text shown is made from createdAt as it was
    // written.
    if (r.created())
        row.subtitle += QStringLiteral(" • ") + writtenDate(r.createdAt);
    row.total = format::money(currency, r.total);
    row.owing = row.settled ? historyText("paid") : historyText("owing %1").arg(format::money(currency, balance));
    return row;
}

PurchaseActions purchaseActions(const PurchaseRecord &r, bool managerOrAbove)
{
    PurchaseActions can;
    can.pay = isOwing(r.billBalance());
    can.returnGoods = r.status == u"RECEIVED" && r.total > 0;
    // Absolute values let a negative total be compared by size, and the 0.001 absorbs
    // floating-point noise. With a total of 100, an unpaid 100 passes the limit of 99.999, while
    // 99.99 fails because a cent has been paid.
    const bool nothingPaid = std::fabs(r.unpaid()) >= std::fabs(r.total) - 0.001;
    can.correct = managerOrAbove && r.status != u"CORRECTED" && r.status != u"REVERSAL" && !r.replacesId &&
                  nothingPaid;
    return can;
}

QString movementFigures(const PurchaseMovement &move, const QString &currency)
{
    const QString cost = move.unitCost ? format::money(currency, *move.unitCost) : QStringLiteral("—");
    return quantityText(move.quantity) + QStringLiteral(" × ") + cost;
}

} // namespace tandivo::purchasing
