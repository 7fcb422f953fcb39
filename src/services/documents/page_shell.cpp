/*
 * Builds the markup that goes before and after a page's body, with the shared colours and base
 * rules written into the head ahead of the caller's own.
 */
#include "services/documents/page_shell.h"

#include "services/documents/html_escape.h"

namespace tandivo::documents {

namespace {

// The theme's seed colour and its companions, as the printed pages use them.
constexpr QLatin1StringView kPalette(
    ":root{--accent:#714B67;--tint:#f2ebf1;--ink:#222;--muted:#666;--faint:#888;--rule:#eee;--line:#999}");
constexpr QLatin1StringView kBase("@page { size: A4; margin: 16mm; }"
                                  "*{font-family:Arial,Helvetica,sans-serif;color:var(--ink)}"
                                  "body{margin:0}");

} // namespace

QString pageShell(QStringView title, QStringView css)
{
    QString out;
    out.reserve(1024 + css.size());
    out += QLatin1StringView("<!doctype html><html><head><meta charset=\"utf-8\"><title>");
    appendEscapedHtml(out, title);
    out += QLatin1StringView("</title><style>");
    out += kPalette;
    out += kBase;
    // Last in the style element, so a caller's rule wins over a base rule of equal specificity. It
    // is copied unescaped and must hold style rules only, no data text.
    out += css;
    out += QLatin1StringView("</style></head><body>");
    return out;
}

QLatin1StringView pageEnd()
{
    return QLatin1StringView("</body></html>");
}

} // namespace tandivo::documents
