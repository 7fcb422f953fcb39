/*
 * Builds the rules that decide whether a user gets a tile. Each rule holds its own copy of the
 * title and glyph, so it can be asked long after registration.
 */
#include "shared/navigation/home_tile.h"

namespace tandivo {

TileRule tileForAll(const QString &title, Glyph glyph)
{
    return [face = TileFace{title, glyph}](const SessionUser &, const BusinessSettings &) {
        return std::optional<TileFace>(face);
    };
}

TileRule tileFor(TileShownTo shownTo, const QString &title, Glyph glyph)
{
    return [shownTo = std::move(shownTo), face = TileFace{title, glyph}](
               const SessionUser &user, const BusinessSettings &business) -> std::optional<TileFace> {
        if (!shownTo(user, business))
            return std::nullopt;
        return face;
    };
}

} // namespace tandivo
