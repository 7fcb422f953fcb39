#include "services/stock/count_sheet.h"

#include "core/heap_reuse.h"
#include "core/off_thread.h"

#include <QObject>
#include <QSet>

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

namespace {

QString searchTextOf(const Product &p)
{
    QStringList hay{p.name, p.sku};
    hay += p.barcodes;
    return hay.join(QLatin1Char('\n')).toLower();
}

CountRow rowOf(const StocktakeLine &line, const Product *p)
{
    CountRow r;
    r.key = lineKey(line);
    r.productId = line.productId;
    r.label = countLabel(line, p);
    r.expectedUnreadable = !line.expectedQty;
    r.countUnreadable = line.countUnreadable;
    r.expected = line.expectedQty ? countText(*line.expectedQty) : QObject::tr("unreadable");
    r.known = p != nullptr;
    if (p && line.expectedQty && p->unit && !p->unit->isEmpty())
        r.expected += QLatin1Char(' ') + *p->unit;
    r.saved = line.countedQty;
    if (line.countedQty)
        r.text = countText(*line.countedQty);
    return r;
}

} // namespace

QList<CountRow> countRows(const QList<StocktakeLine> &lines, const ProductLookup &product)
{
    QList<CountRow> rows;
    rows.reserve(lines.size());
    for (const StocktakeLine &line : lines)
        rows.append(rowOf(line, product(line.productId)));
    return rows;
}

CountSheet countSheet(const QList<StocktakeLine> &lines, const ProductLookup &product)
{
    CountSheet sheet;
    sheet.rows.reserve(lines.size());
    sheet.searchTexts.reserve(lines.size());
    sheet.rowOfKey.reserve(lines.size());
    // A product on many lines (its variants) is lower-cased once.
    const Product *last = nullptr;
    QString lastText;
    // A shop's hundred thousand rows repeat a few hundred expected figures,
    // and their products' ids: each kept once.
    QSet<QString> figures;
    for (const StocktakeLine &line : lines) {
        const Product *p = product(line.productId);
        if (p && p != last) {
            last = p;
            lastText = searchTextOf(*p);
        }
        CountRow r = rowOf(line, p);
        if (p && r.productId == p->id)
            r.productId = p->id;
        if (const auto figure = figures.constFind(r.expected); figure != figures.cend())
            r.expected = *figure;
        else if (figures.size() < 4096)
            figures.insert(r.expected);
        sheet.rowOfKey.insert(r.key, int(sheet.rows.size()));
        sheet.counted += r.isCounted() ? 1 : 0;
        sheet.unreadable += r.isUnreadable() ? 1 : 0;
        sheet.searchTexts.append(p ? lastText : QString());
        sheet.rows.append(std::move(r));
    }
    return sheet;
}

QCoro::Task<CountSheet> countSheetOffThread(QList<StocktakeLine> lines, catalog::ProductList products)
{
    auto making = [lines = std::move(lines), products = std::move(products)]() mutable {
        QHash<QString, const Product *> byId;
        byId.reserve(products.size());
        for (const Product &p : products) {
            if (!byId.contains(p.id))
                byId.insert(p.id, &p);
        }
        CountSheet sheet = countSheet(lines, [&byId](const QString &id) { return byId.value(id, nullptr); });
        // The lines' own ids, now shared with the products, go with them.
        lines = {};
        returnFreedHeapSoon();
        return sheet;
    };
    QCoro::Task<CountSheet> made = runOffThread(std::move(making));
    co_return co_await std::move(made);
}

QList<int> matchingRows(const QStringList &searchTexts, const QString &search)
{
    QList<int> out;
    const QString needle = search.trimmed().toLower();
    out.reserve(needle.isEmpty() ? searchTexts.size() : 64);
    for (int i = 0; i < searchTexts.size(); ++i) {
        const QString &hay = searchTexts.at(i);
        if (needle.isEmpty() || (!hay.isNull() && hay.contains(needle)))
            out.append(i);
    }
    return out;
}

} // namespace tandivo::stock
