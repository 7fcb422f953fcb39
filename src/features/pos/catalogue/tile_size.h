#pragma once

// The product tiles' size, by the device profile's `posTileSize`.

#include <QString>

namespace tandivo::pos {

struct TileSize
{
    int extent;       // the tile's height and largest width
    double fontScale; // of the name and price
};

// "compact" 120 / 0.9, "large" 200 / 1.3, anything else 150 / 1.0.
TileSize tileSizeOf(const QString &posTileSize);

} // namespace tandivo::pos
