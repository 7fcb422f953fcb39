/*
 * Turns stocktake lines into the rows of a count sheet and finds rows again by ids or by search
 * text. CountSheetMaker takes the lines one by one: add() looks up the product, builds the row and
 * appends it with its search text, so one position serves both lists. take() ends the run by
 * joining the rows and building the index over their final positions. The index is an
 * open-addressed hash table of row numbers, which is why its lookups need the same rows passed in.
 */
#include "services/stock/count_sheet.h"

#include "services/catalog/product_search_keys.h"

#include <QObject>

#include <utility>

namespace tandivo::stock {

namespace {

// The line's variant among its product's; nullptr when none or not found.
const ProductVariant *variantOf(const StocktakeLine &line, const Product *product)
{
    if (!product || line.variantId.isEmpty())
        return nullptr;
    for (const ProductVariant &v : product->variants) {
        if (v.id == line.variantId)
            return &v;
    }
    return nullptr;
}

// Size "S" and colour "Red" give "S Red" after the dash, a colour alone gives "Red". A variant
// with neither, or one not found in the product, leaves the product's name alone.
QString labelOf(const StocktakeLine &line, const Product *product, const ProductVariant *variant)
{
    if (!product)
        return line.productId;
    if (variant) {
        QStringList parts;
        for (const std::optional<QString> &part : {variant->size, variant->colour})
            if (part && !part->isEmpty())
                parts.append(*part);
        const QString detail = parts.join(QLatin1Char(' '));
        if (!detail.isEmpty())
            return product->name + QStringLiteral(" \u2014 ") + detail;
    }
    return product->name;
}

CountRow rowOf(const StocktakeLine &line, const Product *p)
{
    const ProductVariant *variant = variantOf(line, p);
    CountRow r;
    // The product's and the variant's ids, not one more copy per line.
    r.productId = p && line.productId == p->id ? p->id : line.productId;
    r.variantId = variant ? variant->id : line.variantId;
    r.label = labelOf(line, p, variant);
    r.expectedUnreadable = !line.expectedQty;
    r.countUnreadable = line.countUnreadable;
    r.expected = line.expectedQty ? countText(*line.expectedQty) : QObject::tr("unreadable");
    r.known = p != nullptr;
    // The unit follows only a figure that could be read, so "unreadable" never gets one.
    if (p && line.expectedQty && p->unit && !p->unit->isEmpty())
        r.expected += QLatin1Char(' ') + *p->unit;
    r.saved = line.countedQty;
    if (line.countedQty)
        r.text = countText(*line.countedQty);
    return r;
}

// build() and find() must both hash through here, ids in this order, or a row would be sought from
// the wrong slot.
size_t slotHash(QStringView productId, QStringView variantId)
{
    return qHashMulti(0, productId, variantId);
}

} // namespace

void CountRowIndex::build(const QList<CountRow> &rows)
{
    // At least twice as many slots as rows, so a probe always meets an empty one and ends. 100
    // rows need 200 slots and get 256.
    qsizetype size = 16;
    while (size < rows.size() * 2)
        size *= 2;
    m_slots.fill(-1, size);
    // Works as a remainder because the size is a power of two: with 256 slots the mask is 255, and
    // a probe past slot 255 wraps to 0.
    const size_t mask = size_t(size) - 1;
    for (int i = 0; i < rows.size(); ++i) {
        const CountRow &r = rows.at(i);
        for (size_t s = slotHash(r.productId, r.variantId) & mask;; s = (s + 1) & mask) {
            int &slot = m_slots[qsizetype(s)];
            // A line that came twice: the later row is the one found, as a key's last insert was.
            if (slot < 0 ||
                (rows.at(slot).productId == r.productId && rows.at(slot).variantId == r.variantId)) {
                slot = i;
                break;
            }
        }
    }
}

// `rows` must hold the same ids in the same order as when build() ran; edits to a row's other
// fields do not matter.
int CountRowIndex::find(const QList<CountRow> &rows, QStringView productId, QStringView variantId) const
{
    // Never built: there is no slot to read, and the mask below would be meaningless.
    if (m_slots.isEmpty())
        return -1;
    const size_t mask = size_t(m_slots.size()) - 1;
    for (size_t s = slotHash(productId, variantId) & mask;; s = (s + 1) & mask) {
        const int i = m_slots.at(qsizetype(s));
        // Slots are never emptied one by one, so a row with these ids would have been met before
        // the first empty slot.
        if (i < 0)
            return -1;
        const CountRow &r = rows.at(i);
        if (r.productId == productId && r.variantId == variantId)
            return i;
    }
}

int CountSheet::rowOfKey(QStringView key) const
{
    const std::optional<LineIds> ids = lineIdsOf(key);
    return ids ? rowOf(ids->productId, ids->variantId) : -1;
}

CountSheetMaker::CountSheetMaker(ProductLookup product) : m_lookup(std::move(product)) {}

CountSheetMaker::CountSheetMaker(catalog::ProductList products)
    : m_products(std::move(products)), m_keys(catalog::productSearchKeys(m_products))
{
    // The keys above are read from m_products, not from the moved-from parameter; that relies on
    // m_products being declared before m_keys.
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
}

const Product *CountSheetMaker::find(const QString &id, QString *searchText)
{
    // m_keys is set only by the snapshot constructor, so it tells the two ways of finding apart.
    // For an unknown product *searchText is left untouched, and the null string from add() is what
    // later marks the row as unknown.
    if (m_keys) {
        const qsizetype row = m_rowOfProduct.value(id, -1);
        if (row < 0)
            return nullptr;
        *searchText = m_keys->at(row);
        return &m_products.at(row);
    }
    // The remembered text is matched by address, so the lookup's products must stay in place while
    // lines are added. It helps only lines of one product that follow each other.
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
    // An equal figure seen before replaces the new string, so the rows share its buffer. The cap
    // bounds the set when figures hardly repeat; later new ones just keep their own string.
    if (const auto figure = m_figures.constFind(r.expected); figure != m_figures.cend())
        r.expected = *figure;
    else if (m_figures.size() < 4096)
        m_figures.insert(r.expected);
    m_sheet.counted += r.isCounted() ? 1 : 0;
    m_sheet.unreadable += r.isUnreadable() ? 1 : 0;
    // Within the room reserved, in the sheet; past it, in blocks joined at
    // the end: a list that grows by doubling would hold up to twice the rows.
    if (m_sheet.rows.size() < m_sheet.rows.capacity() && m_blocks.empty()) {
        // Once a block exists every later row goes to blocks, which keeps the order of the lines.
        // Without a reserve the capacity is 0 and the very first row starts a block.
        m_sheet.searchTexts.append(std::move(searchText));
        m_sheet.rows.append(std::move(r));
        return;
    }
    if (m_blocks.empty() || m_blocks.back().rows.size() == blockRows) {
        m_blocks.emplace_back();
        m_blocks.back().rows.reserve(blockRows);
        m_blocks.back().searchTexts.reserve(blockRows);
    }
    m_blocks.back().searchTexts.append(std::move(searchText));
    m_blocks.back().rows.append(std::move(r));
}

CountSheet CountSheetMaker::take()
{
    // The lookup goes before the rows are joined: they are the peak.
    m_rowOfProduct = {};
    m_keys.reset();
    m_products = {};
    m_lookup = {};
    // Points into products that may be gone by now.
    m_last = nullptr;
    m_lastText = QString();
    m_figures = {};
    if (!m_blocks.empty()) {
        // Summed first, so the joined lists are allocated once at their final size.
        qsizetype size = m_sheet.rows.size();
        for (const Block &b : m_blocks)
            size += b.rows.size();
        m_sheet.rows.reserve(size);
        m_sheet.searchTexts.reserve(size);
        // Each block goes as soon as it is copied over.
        for (Block &b : m_blocks) {
            m_sheet.rows.append(std::move(b.rows));
            m_sheet.searchTexts.append(std::move(b.searchTexts));
            b = {};
        }
        m_blocks.clear();
    } else if (m_sheet.rows.capacity() - m_sheet.rows.size() > m_sheet.rows.size() / 8) {
        // Fewer lines came than room was made for.
        m_sheet.rows.squeeze();
        // With room for 1000, 800 rows leave 200 spare, more than 800 / 8 = 100, and both lists
        // shrink; 900 rows leave 100, under 112, and the room is kept.
        m_sheet.searchTexts.squeeze();
    }
    // Only now are the row numbers final; an index built before the join would miss the rows in
    // blocks.
    m_sheet.index.build(m_sheet.rows);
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
    // With the number of lines known, the rows go straight into the sheet and no block is needed.
    maker.reserve(lines.size());
    for (const StocktakeLine &line : lines)
        maker.add(line);
    return maker.take();
}

QList<int> matchingRows(const QStringList &searchTexts, const QString &search)
{
    QList<int> out;
    // The search texts are already lower-cased, so only the needle is: "  RED " looks for "red".
    const QString needle = search.trimmed().toLower();
    out.reserve(needle.isEmpty() ? searchTexts.size() : 64);
    for (int i = 0; i < searchTexts.size(); ++i) {
        const QString &hay = searchTexts.at(i);
        // A null text, an unknown product's, is still listed when the search is empty. The result
        // is in ascending row order.
        if (needle.isEmpty() || (!hay.isNull() && hay.contains(needle)))
            out.append(i);
    }
    return out;
}

} // namespace tandivo::stock
