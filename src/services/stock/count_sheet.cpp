#include "services/stock/count_sheet.h"

#include "core/heap_reuse.h"
#include "core/off_thread.h"
#include "services/catalog/product_search_keys.h"

#include <QObject>

#include <utility>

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

CountSheetMaker::CountSheetMaker(ProductLookup product) : m_lookup(std::move(product)) {}

CountSheetMaker::CountSheetMaker(catalog::ProductList products)
    : m_products(std::move(products)), m_keys(catalog::productSearchKeys(m_products))
{
    m_rowOfProduct.reserve(m_products.size());
    qsizetype row = 0;
    for (const Product &p : m_products) {
        // The first product of an id, as the catalogue finds it.
        if (!m_rowOfProduct.contains(p.id))
            m_rowOfProduct.insert(p.id, row);
        ++row;
    }
}

CountSheetMaker::~CountSheetMaker() = default;

void CountSheetMaker::reserve(qsizetype lines)
{
    m_sheet.rows.reserve(lines);
    m_sheet.searchTexts.reserve(lines);
    m_sheet.rowOfKey.reserve(lines);
}

const Product *CountSheetMaker::find(const QString &id, QString *searchText)
{
    if (m_keys) {
        const qsizetype row = m_rowOfProduct.value(id, -1);
        if (row < 0)
            return nullptr;
        *searchText = m_keys->at(row);
        return &m_products.at(row);
    }
    const Product *p = m_lookup(id);
    if (!p)
        return nullptr;
    // A product on many lines (its variants) is lower-cased once.
    if (p != m_last) {
        m_last = p;
        m_lastText = catalog::productSearchKey(*p);
    }
    *searchText = m_lastText;
    return p;
}

void CountSheetMaker::add(const StocktakeLine &line)
{
    QString searchText;
    const Product *p = find(line.productId, &searchText);
    CountRow r = rowOf(line, p);
    // The product's id, not one more copy per line.
    if (p && r.productId == p->id)
        r.productId = p->id;
    if (const auto figure = m_figures.constFind(r.expected); figure != m_figures.cend())
        r.expected = *figure;
    else if (m_figures.size() < 4096)
        m_figures.insert(r.expected);
    m_sheet.rowOfKey.insert(r.key, int(m_sheet.rows.size()));
    m_sheet.counted += r.isCounted() ? 1 : 0;
    m_sheet.unreadable += r.isUnreadable() ? 1 : 0;
    m_sheet.searchTexts.append(std::move(searchText));
    m_sheet.rows.append(std::move(r));
}

CountSheet CountSheetMaker::take()
{
    m_figures.clear();
    return std::exchange(m_sheet, {});
}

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
    CountSheetMaker maker(product);
    maker.reserve(lines.size());
    for (const StocktakeLine &line : lines)
        maker.add(line);
    return maker.take();
}

QCoro::Task<CountSheet> countSheetOffThread(QList<StocktakeLine> lines, catalog::ProductList products)
{
    auto making = [lines = std::move(lines), products = std::move(products)]() mutable {
        CountSheet sheet;
        {
            CountSheetMaker maker(std::move(products));
            maker.reserve(lines.size());
            for (const StocktakeLine &line : std::as_const(lines))
                maker.add(line);
            sheet = maker.take();
        }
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
