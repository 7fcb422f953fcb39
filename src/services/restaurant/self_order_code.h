#pragma once

// The self-order links of a restaurant and their QR codes. A guest's phone
// opens the link: the shop's own, or one per table that fills in the table.
// This build writes the bare query, with no web address in front and the
// slug and the table id as they are:
//
//     selfOrderLink(u"ab"_s)              // "?order=ab"
//     selfOrderLink(u"ab"_s, u"T7"_s)     // "?order=ab&table=T7"
//     if (const std::optional<QrSymbol> code = qrSymbol(link)) paint(*code);
//
// QR codes are made by zint at error-correction level L.

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace tandivo {

QString selfOrderLink(const QString &slug, const std::optional<QString> &tableId = std::nullopt);

// A QR symbol as dark squares on a grid of `size` by `size` modules (no quiet
// zone: the painter leaves one around it).
struct QrSymbol
{
    int size = 0;
    QList<QRect> dark; // in modules; a rectangle may cover a run of them
};

// None when the text cannot be encoded (too long for any version).
std::optional<QrSymbol> qrSymbol(const QString &text);

} // namespace tandivo
