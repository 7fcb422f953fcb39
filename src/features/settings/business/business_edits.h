#pragma once

// How the business form reads what it shows and writes what it sends: the
// pieces of the edited settings that are not plain text.
//
//     adImagesFrom(u" a.png \n\n b.png")         -> {"a.png", "b.png"}
//     logoBytes(u"data:image/png;base64,iVBO...") -> the PNG's bytes
//     kioskUrls({"192.168.1.20"})               -> {"http://192.168.1.20?kiosk=1"}

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::settings {

// The text of the ad images field: split at each line feed, each piece
// trimmed, empty pieces dropped, in their order.
QStringList adImagesFrom(const QString &text);

// The image bytes of a logo text: the part after its first comma (a data
// address), or the whole text (bare Base64), decoded as Base64. None when
// there is no logo, or it does not decode to any bytes.
std::optional<QByteArray> logoBytes(const std::optional<QString> &logo);

// One kiosk link per network address, in their order.
QStringList kioskUrls(const QStringList &addresses);

// A number as the form shows it: plain decimals, a whole one with ".0".
QString decimalText(double value);

} // namespace tandivo::settings
