#include "services/stock/count_sheet.h"

#include "core/off_thread.h"

#include <QObject>

namespace tandivo::stock {

QString countLabel(const StocktakeLine &line, const Product *product)
{
    if (!product)
        return line.productId;
    if (!line.variantId.isEmpty()) {
        for (const ProductVariant &v : product->variants) {
            if (v.id != line.variantId)
                continue;
            QStringList parts;
            for (const std::optional<QString> &part : {v.size, v.colour})
                if (part && !part->isEmpty())
                    parts.append(*part);
            const QString detail = parts.join(QLatin1Char(' '));
            if (!detail.isEmpty())
                return product->name + QStringLiteral(" \u2014 ") + detail;
            break;
        }
    }
    return product->name;
}

QCoro::Task<QList<CountRow>> countRowsOffThread(QList<StocktakeLine> lines, catalog::ProductList products)
{
    auto making = [lines = std::move(lines), products = std::move(products)] {
        QHash<QString, const Product *> byId;
        byId.reserve(products.size());
        for (const Product &p : products) {
            if (!byId.contains(p.id))
                byId.insert(p.id, &p);
        }
        return countRows(lines, [&byId](const QString &id) { return byId.value(id, nullptr); });
    };
    QCoro::Task<QList<CountRow>> made = runOffThread(std::move(making));
    co_return co_await std::move(made);
}

QList<CountRow> countRows(const QList<StocktakeLine> &lines, const ProductLookup &product,
                          const QHash<QString, QString> &kept)
{
    QList<CountRow> rows;
    rows.reserve(lines.size());
    for (const StocktakeLine &line : lines) {
        const Product *p = product(line.productId);
        CountRow r;
        r.key = lineKey(line);
        r.productId = line.productId;
        r.label = countLabel(line, p);
        r.expectedUnreadable = !line.expectedQty;
        r.countUnreadable = line.countUnreadable;
        r.expected = line.expectedQty ? countText(*line.expectedQty) : QObject::tr("unreadable");
        r.known = p != nullptr;
        if (p) {
            if (line.expectedQty && p->unit && !p->unit->isEmpty())
                r.expected += QLatin1Char(' ') + *p->unit;
            QStringList hay{p->name, p->sku};
            hay += p->barcodes;
            r.searchText = hay.join(QLatin1Char('\n')).toLower();
        }
        r.saved = line.countedQty;
        const auto was = kept.constFind(r.key);
        if (was != kept.cend())
            r.text = *was;
        else if (line.countedQty)
            r.text = countText(*line.countedQty);
        rows.append(std::move(r));
    }
    return rows;
}

QList<int> matchingRows(const QList<CountRow> &rows, const QString &search)
{
    QList<int> out;
    const QString needle = search.trimmed().toLower();
    out.reserve(needle.isEmpty() ? rows.size() : 64);
    for (int i = 0; i < rows.size(); ++i) {
        const CountRow &r = rows.at(i);
        if (needle.isEmpty() || (r.known && r.searchText.contains(needle)))
            out.append(i);
    }
    return out;
}

int countedRows(const QList<CountRow> &rows)
{
    int n = 0;
    for (const CountRow &r : rows)
        n += r.isCounted() ? 1 : 0;
    return n;
}

int unreadableRows(const QList<CountRow> &rows)
{
    int n = 0;
    for (const CountRow &r : rows)
        n += r.isUnreadable() ? 1 : 0;
    return n;
}

} // namespace tandivo::stock
