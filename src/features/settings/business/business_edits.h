#pragma once

// How the business form reads what it shows and writes what it sends: the
// pieces of the edited settings that are not plain text.
//
//     adImagesFrom(u" a.png \n\n b.png")         -> {"a.png", "b.png"}
//     kioskUrls({"192.168.1.20"})               -> {"http://192.168.1.20?kiosk=1"}

#include "services/documents/receipt_logo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::settings {

// The text of the ad images field: split at each line feed, each piece
// trimmed, empty pieces dropped, in their order.
QStringList adImagesFrom(const QString &text);

// The logo's bytes: documents::logoBytes.
using documents::logoBytes;

// One kiosk link per network address, in their order.
QStringList kioskUrls(const QStringList &addresses);

// A number as the form shows it: plain decimals, a whole one with ".0".
QString decimalText(double value);

} // namespace tandivo::settings
