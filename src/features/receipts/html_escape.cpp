#include "features/receipts/html_escape.h"

namespace tandivo::receipts {

namespace {

QString escaped(const QString &text, bool strict)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&')
            out += QLatin1String("&amp;");
        else if (u == u'<')
            out += QLatin1String("&lt;");
        else if (u == u'>')
            out += QLatin1String("&gt;");
        else if (strict && u == u'"')
            out += QLatin1String("&quot;");
        else if (strict && u == u'\'')
            out += QLatin1String("&#39;");
        else if (strict && u == u'/')
            out += QLatin1String("&#47;");
        else
            out += c;
    }
    return out;
}

} // namespace

QString escapeHtml(const QString &text)
{
    return escaped(text, false);
}

QString escapeHtmlStrict(const QString &text)
{
    return escaped(text, true);
}

} // namespace tandivo::receipts
