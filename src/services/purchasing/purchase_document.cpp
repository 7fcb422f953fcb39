/*
 * Turns one purchase record into a structured document and into a plain text message. Both walk
 * the same movements in their stored order and take the total, the amount paid and the balance
 * from the record, so a change to the figures usually has to be made in both functions.
 */
#include "services/purchasing/purchase_document.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::purchasing {

namespace {

QString docText(const char *text)
{
    return QCoreApplication::translate("tandivo::purchasing::PurchaseDocument", text);
}

} // namespace

DocData purchaseDocument(const PurchaseRecord &r, const QString &currency, const QDateTime &now)
{
    QList<QPair<QString, QString>> meta;
    if (r.reference)
        meta.append({docText("Reference"), *r.reference});
    meta.append({docText("Currency"), currency});
    QList<QStringList> rows;
    for (const PurchaseMovement &m : r.movements) {
        // The dash stands only for a missing cost. A cost of 0 is a known one and is printed, with
        // an amount of 0; 2.5 at 1000 gives 2500.
        const QString dash = QStringLiteral("—");
        rows.append({m.name(), quantityText(m.quantity), m.unitCost ? format::grouped(*m.unitCost) : dash,
                     m.unitCost ? format::grouped(m.quantity * *m.unitCost) : dash});
    }
    QList<DocTotal> totals{DocTotal(docText("Total"), format::money(currency, r.total), true),
                           DocTotal(docText("Paid"), format::money(currency, r.amountPaid), false),
                           DocTotal(docText("Balance"), format::money(currency, r.billBalance()), true)};
    return DocData(docText("Goods Receipt"), r.purchaseNo, r.created().value_or(now), docText("Supplier"), {r.supplierName},
                   std::move(meta), {docText("Product"), docText("Qty"), docText("Unit cost"), docText("Amount")}, std::move(rows),
                   std::move(totals));
}

QString purchaseMessage(const PurchaseRecord &r, const QString &shopName, const QString &currency)
{
    // WhatsApp shows text between asterisks in bold, so the closing one has to stay on this same
    // line.
    QString text = u'*' + shopName + docText(" — Goods Receipt ") + r.purchaseNo + QStringLiteral("*\n");
    text += docText("Supplier: ") + r.supplierName + u'\n';
    text += u'\n';
    for (const PurchaseMovement &m : r.movements) {
        text += m.name() + QStringLiteral("  ") + quantityText(m.quantity);
        // Unlike the document's table, a cost of 0 is left out here just as a missing one is.
        if (m.unitCost && *m.unitCost > 0)
            text += QStringLiteral(" x ") + format::fixed(*m.unitCost);
        text += u'\n';
    }
    text += u'\n';
    text += docText("Total: ") + format::money(currency, r.total) + u'\n';
    text += docText("Paid: ") + format::money(currency, r.amountPaid) + u'\n';
    text += docText("Balance: ") + format::money(currency, r.billBalance()) + u'\n';
    return text;
}

} // namespace tandivo::purchasing
