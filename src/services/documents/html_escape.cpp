/*
 * Replaces characters that HTML would read as markup with references. A bit mask finds them
 * quickly and reference() supplies the replacement; the text form handles three characters, the
 * strict form six. Mask and switch must list the same characters: a bit without a reference would
 * drop the character.
 */
#include "services/documents/html_escape.h"

namespace tandivo::documents {

namespace {

// The reference of a character that must not appear as itself, or none.
QLatin1String reference(char16_t u, bool strict)
{
    switch (u) {
    case u'&':
        return QLatin1String("&amp;");
    case u'<':
        return QLatin1String("&lt;");
    case u'>':
        return QLatin1String("&gt;");
    case u'"':
        return strict ? QLatin1String("&quot;") : QLatin1String();
    case u'\'':
        return strict ? QLatin1String("&#39;") : QLatin1String();
    case u'/':
        return strict ? QLatin1String("&#47;") : QLatin1String();
    default:
        return QLatin1String();
    }
}

// Valid only below 64, as a larger shift is undefined; callers compare with 64 before they test
// the mask.
constexpr quint64 bit(char16_t c)
{
    return quint64(1) << c;
}
constexpr quint64 kTextMask = bit(u'&') | bit(u'<') | bit(u'>');
constexpr quint64 kStrictMask = kTextMask | bit(u'"') | bit(u'\'') | bit(u'/');

// Copies the stretch before each special character in one go, then its reference. For "a<b" that
// is "a", the reference, and after the loop "b".
void appendEscaped(QString &out, QStringView text, bool strict)
{
    const quint64 mask = strict ? kStrictMask : kTextMask;
    const char16_t *data = text.utf16();
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = data[i];
        // Every character with a reference is below 64: one test of a bit
        // for each character, as most are letters and digits.
        if (u >= 64 || !((mask >> u) & 1))
            continue;
        const QLatin1String ref = reference(u, strict);
        out.append(text.mid(runStart, i - runStart));
        out.append(ref);
        runStart = i + 1;
    }
    out.append(text.mid(runStart));
}

} // namespace

// Does not check for room; the caller must provide it. Characters of 64 and above, surrogate
// halves included, pass unchanged.
char16_t *writeEscapedHtml(char16_t *to, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 64 && ((kTextMask >> u) & 1)) {
            for (const char r : reference(u, false))
                *to++ = char16_t(r);
        } else {
            *to++ = u;
        }
    }
    return to;
}

QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text, false);
    return out;
}

void appendEscapedHtml(QString &out, QStringView text)
{
    appendEscaped(out, text, false);
}

QString escapeHtmlStrict(const QString &text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text, true);
    return out;
}

} // namespace tandivo::documents
