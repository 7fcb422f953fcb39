/*
 * Joins size and colour for display, treating null and empty alike: "M" and "Red" give "M / Red",
 * "M" alone gives "M".
 */
#include "data/models/variant_label.h"

namespace tandivo {

QString variantLabel(const std::optional<QString> &size, const std::optional<QString> &colour)
{
    const bool hasSize = size && !size->isEmpty();
    const bool hasColour = colour && !colour->isEmpty();
    if (hasSize && hasColour)
        return *size + QStringLiteral(" / ") + *colour;
    if (hasSize)
        return *size;
    if (hasColour)
        return *colour;
    return QString();
}

} // namespace tandivo
