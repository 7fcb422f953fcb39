#pragma once

// The frame of every printed A4 page that is not a sales document (a
// report, a payslip, a statement): the document's head with its title, the
// A4 page and its margins, Arial in the ink colour, and the page's own rules
// after those. The rules name colours by the printed palette's words, never
// by value:
//
//     QString html = documents::pageShell(tr("Payslip"), u"h3{color:var(--accent)}");
//     html += body;
//     html += documents::pageEnd();
//
// The palette: --accent (the theme's seed colour), --tint (the accent, faint,
// behind a figure), --ink (text), --muted (a secondary line), --faint (a
// footnote), --rule (between rows), --line (under a heading, over a total).

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace tandivo::documents {

// Everything up to and including <body>; `title` is escaped here.
QString pageShell(QStringView title, QStringView css);
QLatin1StringView pageEnd();

} // namespace tandivo::documents
