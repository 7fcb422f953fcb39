#pragma once

#include <QString>
#include <QStringView>

namespace tandivo::documents {

// Text placed between tags: "&", then "<", then ">" become references; quotes
// are left as they are. Never use it for attribute values.
QString escapeHtml(const QString &text);

// The same, appended to `out`: runs without those three characters are copied
// whole, so that long pages are built without a copy per character.
void appendEscapedHtml(QString &out, QStringView text);

// The most characters one character of text becomes ("&amp;").
inline constexpr qsizetype kEscapedGrowth = 5;

// The same, written at `to`, which has room for kEscapedGrowth characters
// per character of text; returns the end of what was written.
char16_t *writeEscapedHtml(char16_t *to, QStringView text);

// Text placed anywhere, attribute values included: also both quote marks and
// the slash become references.
QString escapeHtmlStrict(const QString &text);

} // namespace tandivo::documents
