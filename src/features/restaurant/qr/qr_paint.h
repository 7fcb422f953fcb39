#pragma once

// Draws a QR symbol black on white in a square box, with a quiet zone of
// four modules around it and each module a whole number of pixels where the
// box allows; a text that could not be encoded draws the box with "QR error".

#include "services/restaurant/self_order_code.h"

#include <QImage>
#include <QRect>

#include <optional>

class QPainter;

namespace tandivo::restaurant {

void paintQr(QPainter &painter, const QRect &box, const std::optional<QrSymbol> &symbol);
// The same as a picture of `side` by `side` pixels.
QImage qrImage(const std::optional<QrSymbol> &symbol, int side);

} // namespace tandivo::restaurant
