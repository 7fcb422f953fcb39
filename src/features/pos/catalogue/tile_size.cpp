/*
 * Turns the setting's text into a size by exact match, so "Compact" gives 150 / 1.0.
 */
#include "features/pos/catalogue/tile_size.h"

namespace tandivo::pos {

TileSize tileSizeOf(const QString &posTileSize)
{
    if (posTileSize == QLatin1String("compact"))
        return {120, 0.9};
    if (posTileSize == QLatin1String("large"))
        return {200, 1.3};
    return {150, 1.0};
}

} // namespace tandivo::pos
