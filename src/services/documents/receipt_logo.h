#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tandivo::documents {

// The logo as an image address safe to write into a page: an image data
// address with Base64 content as it is, or bare Base64 behind such a prefix
// (the type guessed from the first bytes). Anything else gives none.
std::optional<QString> logoImageSource(const std::optional<QString> &logoData);

// The logo's picture bytes from its stored text (a data address or bare
// Base64); none when empty or not Base64.
//     logoBytes(u"data:image/png;base64,iVBO...") -> the PNG's bytes
std::optional<QByteArray> logoBytes(const std::optional<QString> &logoData);

} // namespace tandivo::documents
