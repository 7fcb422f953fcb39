/*
 * Turns characters with a meaning in HTML into references, in a plain form for text between tags
 * and a strict form that also covers quotes and the slash. The public functions share one loop and
 * differ in the strict flag and in whether they return a new string or append to a given one.
 */
#include "features/receipts/html_escape.h"

namespace tandivo::receipts {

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

// One pass over the source, never over the output, so the "&" of a reference just written is not
// escaped again.
void appendEscaped(QString &out, QStringView text, bool strict)
{
    const char16_t *data = text.utf16();
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = data[i];
        // Every character with a reference is below '?'.
        if (u >= u'?')
            continue;
        const QLatin1String ref = reference(u, strict);
        if (ref.isEmpty())
            continue;
        // Copies the untouched run before the character in one piece. For "a<b" this appends "a",
        // then "&lt;", and runStart becomes 2; the tail "b" follows after the loop.
        out.append(text.mid(runStart, i - runStart));
        out.append(ref);
        runStart = i + 1;
    }
    out.append(text.mid(runStart));
}

} // namespace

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

} // namespace tandivo::receipts
