#pragma once

// Turning an answer's bytes into text and JSON by the character set that its
// "content-type" header names: a named, known character set is used; an
// "application/json" answer without one is UTF-8; anything else is Latin-1.
// Malformed UTF-8 is an error (json::FormatError), never replaced.

#include "core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tandivo {

// The body as text; throws json::FormatError when it cannot be decoded.
QString bodyText(const QByteArray &body, const QByteArray &contentType);

// The body as text for a refusal: undecodable bytes are replaced, since the
// refusal itself must still reach the caller.
QString lenientBodyText(const QByteArray &body, const QByteArray &contentType);

// The body decoded as JSON; none for an empty body. Throws json::FormatError.
std::optional<json::bj::value> bodyJson(const QByteArray &body, const QByteArray &contentType);

// Saved or decoded text as JSON; none for empty text. Throws json::FormatError.
std::optional<json::bj::value> textJson(const QString &text);

} // namespace tandivo
