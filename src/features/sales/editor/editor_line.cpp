/*
 * Reads typed text into the numbers a line computes with, writes numbers back as field text, and
 * prices a line from its product. choose() puts a product on the line and then calls reprice(),
 * which leaves typed prices alone.
 */
#include "features/sales/editor/editor_line.h"

#include "core/format.h"
#include "shared/ui/number_text.h"

#include <algorithm>
#include <cmath>

namespace tandivo::sales {

double readQuantity(const QString &text)
{
    return ui::readNumber(text).value_or(1);
}

double readPrice(const QString &text)
{
    return ui::readNumber(text).value_or(0);
}

double readPercent(const QString &text)
{
    // Out-of-range input is held at the nearer end: "150" reads as 100.
    return std::clamp(ui::readNumber(text).value_or(0), 0.0, 100.0);
}

QString startText(double x)
{
    // The size check comes before the cast, since converting a double beyond qint64's range is
    // undefined.
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15)
        return QString::number(qint64(x));
    // 2.5 becomes "2.500000" and loses its zeros to end as "2.5".
    QString s = QString::number(x, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

void reprice(EditorLine &line, const std::optional<QString> &tierId)
{
    if (!line.product || line.priceTyped)
        return;
    line.unitPrice = line.product->unitPriceFor(tierId, line.quantity);
    line.priceText = format::fixed(line.unitPrice);
}

void choose(EditorLine &line, std::optional<Product> product, const std::optional<QString> &tierId)
{
    const bool chosen = product.has_value();
    line.product = std::move(product);
    if (!chosen)
        return;
    // Cleared before reprice(), which would otherwise keep the former product's typed price.
    line.priceTyped = false;
    line.variantId.reset();
    line.taxRate = line.product->taxRate;
    line.taxText = startText(line.taxRate);
    reprice(line, tierId);
}

} // namespace tandivo::sales
