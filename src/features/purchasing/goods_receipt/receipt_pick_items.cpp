/*
 * Prepares catalogue data for the receipt: the rows of the product picker, and a look-up from
 * product ids to catalogue entries. Both read the list they are given and touch no widget.
 */
#include "features/purchasing/goods_receipt/receipt_pick_items.h"

#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"

#include <QHash>

namespace tandivo::purchasing {

// Stock below zero means more went out than was recorded in, so the text asks for a count: -3
// gives "-3 in stock - count this first".
QString onHandText(double have)
{
    if (have == 0)
        return ReceiptForm::tr("none in stock");
    if (have > 0)
        return ReceiptForm::tr("%1 in stock").arg(shortNumber(have));
    return ReceiptForm::tr("%1 in stock - count this first").arg(shortNumber(have));
}

QList<PickItem> receiptPickItems(const catalog::ProductList &products, const catalog::StockLevels &levels,
                                 const QString &branchId)
{
    // A shop's figures repeat: each distinct one is worded once, and a row's
    // subtitle is then its SKU and that text joined in one allocation.
    QHash<double, QString> worded;
    QList<PickItem> out;
    out.reserve(products.size());
    for (const Product &p : products) {
        // No branch, or no level known for the product, counts as 0.
        const double have = branchId.isEmpty() ? 0 : levels.onHand(p.id, branchId).value_or(0);
        auto said = worded.constFind(have);
        if (said == worded.cend())
            said = worded.insert(have, QStringLiteral("  ·  ") + onHandText(have));
        QString search = p.barcodes.isEmpty() ? p.sku : QString(p.sku + u' ' + p.barcodes.join(u' '));
        out.append(PickItem{p.name, std::move(search), QString(p.sku + *said)});
    }
    return out;
}

// The pointers lead into the given list, so it must outlive the result and stay unchanged.
QHash<QString, const Product *> productsNamed(const catalog::ProductList &products, const QStringList &ids)
{
    QHash<QString, const Product *> found;
    // A null entry marks an id as wanted but not yet found; the first product fills it, later
    // duplicates are passed over.
    for (const QString &id : ids)
        found.insert(id, nullptr);
    for (const Product &p : products)
        if (auto it = found.find(p.id); it != found.end() && !*it)
            *it = &p;
    found.removeIf([](const auto &entry) { return entry.value() == nullptr; });
    return found;
}

} // namespace tandivo::purchasing
