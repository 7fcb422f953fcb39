#pragma once

#include <QString>

namespace tandivo::receipts {

// Text placed between tags: "&", then "<", then ">" become references; quotes
// are left as they are. Never use it for attribute values.
QString escapeHtml(const QString &text);

// Text placed anywhere, attribute values included: also both quote marks and
// the slash become references.
QString escapeHtmlStrict(const QString &text);

} // namespace tandivo::receipts
