#pragma once

// A benchmark's canvas, painted once when made. A window's backing store is
// touched long before a view shows in it; a fresh pixmap is not, and here the
// first touch of each 4 KiB page is a fault costing 12-30 us (some 30 ms for
// 1366x768), which the first timed paint would count as its own stall.
//
//     QPixmap canvas = bench::touchedCanvas(1366, 768);

#include <QPixmap>

namespace tandivo::bench {

inline QPixmap touchedCanvas(int width, int height)
{
    QPixmap canvas(width, height);
    canvas.fill(Qt::white);
    return canvas;
}

} // namespace tandivo::bench
