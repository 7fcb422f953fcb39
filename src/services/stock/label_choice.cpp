/*
 * Builds the rows of the barcode labels dialog from products, works out label and page sizes from
 * its settings, and turns the ticked rows into a page to print. chosen() is the gate: labelCount()
 * and page() both go through it, so neither counts a row without a barcode. Lists from chosen()
 * and visible() are row positions, good only until rows is reordered or shortened. leftOutText()
 * takes positions in the finished page's labels instead.
 */
#include "services/stock/label_choice.h"

#include "core/format.h"

#include "services/products/product_draft.h"

#include <QHash>

#include <QObject>
#include <QStringList>

#include <cmath>

namespace tandivo::stock {

const QList<LabelSize> &labelSizes()
{
    // "Custom…" must stay last, because isCustom() knows it by its position and not by its text; a
    // size added after it would be taken for the custom one. Its 0 × 0 is not used by labelWidth()
    // and labelHeight().
    static const QList<LabelSize> sizes{
        {QStringLiteral("40 \u00D7 30 mm"), 40, 30}, {QStringLiteral("50 \u00D7 30 mm"), 50, 30},
        {QStringLiteral("50 \u00D7 25 mm"), 50, 25}, {QStringLiteral("60 \u00D7 40 mm"), 60, 40},
        {QStringLiteral("30 \u00D7 20 mm"), 30, 20}, {QStringLiteral("38 \u00D7 25 mm"), 38, 25},
        {QStringLiteral("35 \u00D7 25 mm"), 35, 25}, {QStringLiteral("Custom\u2026"), 0, 0}};
    return sizes;
}

LabelRow labelRowOf(const Product &product)
{
    LabelRow r;
    r.productId = product.id;
    r.name = product.name;
    r.sku = product.sku;
    // The line break between the two keeps a search from matching across the join: name "Tea" with
    // SKU "A1" is not found by "aa1".
    r.searchText = QString(product.name + QLatin1Char('\n') + product.sku).toLower();
    r.price = product.displayPrice();
    if (!product.barcodes.isEmpty())
        r.barcode = product.barcodes.first();
    return r;
}

bool LabelSettings::isCustom() const
{
    return sizeIndex == labelSizes().size() - 1;
}

double LabelSettings::labelWidth() const
{
    if (isCustom())
        return typedNumber(customWidth).value_or(40);
    // An index outside the list falls back to the first size, so -1 gives 40 mm here and 30 mm in
    // labelHeight().
    return labelSizes().value(sizeIndex, labelSizes().first()).widthMm;
}

double LabelSettings::labelHeight() const
{
    if (isCustom())
        return typedNumber(customHeight).value_or(30);
    return labelSizes().value(sizeIndex, labelSizes().first()).heightMm;
}

bool LabelSettings::sizeValid() const
{
    // Tests the resolved sides: a custom text that gives no number has already become 40 or 30 and
    // passes, while a side of 5 or 250 fails.
    const auto within = [](double x) { return x >= 10 && x <= 200; };
    return within(labelWidth()) && within(labelHeight());
}

QString LabelSettings::pageText() const
{
    // Rotation is already in the page sides, so a turned 50 × 30 label reads "30 × 50". A half
    // rounds up: 37.5 gives 38.
    return QStringLiteral("%1 \u00D7 %2").arg(std::llround(pageWidth())).arg(std::llround(pageHeight()));
}

int LabelChoice::missingCount() const
{
    int n = 0;
    for (const LabelRow &r : rows)
        n += r.barcode ? 0 : 1;
    return n;
}

QList<int> LabelChoice::chosen() const
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).selected && rows.at(i).barcode)
            out.append(i);
    return out;
}

int LabelChoice::labelCount() const
{
    int n = 0;
    for (int i : chosen())
        n += rows.at(i).copies;
    return n;
}

QList<int> LabelChoice::visible(bool noBarcodeOnly, const QString &search) const
{
    const QString needle = search.trimmed().toLower();
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i) {
        const LabelRow &r = rows.at(i);
        if (noBarcodeOnly && r.barcode)
            continue;
        if (!needle.isEmpty() && !r.searchText.contains(needle))
            continue;
        out.append(i);
    }
    return out;
}

QStringList LabelChoice::missingIds() const
{
    QStringList out;
    for (const LabelRow &r : rows)
        if (!r.barcode)
            out.append(r.productId);
    return out;
}

QList<std::pair<QString, QString>> LabelChoice::applyGenerated(const QList<std::pair<QString, QString>> &items)
{
    QList<std::pair<QString, QString>> given;
    // The first row of each id.
    QHash<QString, int> rowOf;
    rowOf.reserve(rows.size());
    // Runs from the last row to the first because insert() replaces: with one id in rows 2 and 5,
    // 5 goes in first and 2 then overwrites it.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        rowOf.insert(rows.at(i).productId, i);
    for (const auto &[id, code] : items) {
        const int i = rowOf.value(id, -1);
        if (i < 0)
            continue;
        rows[i].barcode = code;
        rows[i].selected = true;
        given.append({id, code});
    }
    return given;
}

documents::LabelPage LabelChoice::page(const QString &currency) const
{
    documents::LabelPage page;
    page.pageWidthMm = settings.pageWidth();
    page.pageHeightMm = settings.pageHeight();
    page.withName = settings.withName;
    page.withPrice = settings.withPrice;
    page.currency = currency;
    for (int i : chosen()) {
        const LabelRow &r = rows.at(i);
        // The barcode is read unchecked, which holds because chosen() returns no row without one.
        page.labels.append({r.name, *r.barcode, r.price, r.copies});
    }
    return page;
}

QString leftOutText(const documents::LabelPage &page, const QList<qsizetype> &leftOut)
{
    QStringList names;
    for (const qsizetype at : leftOut) {
        const documents::LabelItem &item = page.labels.at(at);
        names.append(QStringLiteral("%1 (%2)").arg(item.name, item.code));
    }
    const QString list = format::someNames(names);
    // Only the counts are compared, so leftOut must name each label at most once.
    if (leftOut.size() == page.labels.size())
        return QObject::tr("Nothing printed: the barcode of %n product(s) cannot be drawn: %1.", nullptr,
                           int(leftOut.size()))
            .arg(list);
    return QObject::tr("Printed without %n product(s) whose barcode cannot be drawn: %1.", nullptr,
                       int(leftOut.size()))
        .arg(list);
}

} // namespace tandivo::stock
