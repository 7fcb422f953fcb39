/*
 * Flattens the account groups into one run of rows, each heading followed by its accounts, and
 * gives the two columns that read those rows.
 */
#include "features/accounting/chart/chart_lines.h"

#include <QObject>

namespace tandivo::accounting {

QList<ChartLine> chartLines(const QList<Account> &accounts, bool editable)
{
    QList<ChartLine> lines;
    // Two groups holding 3 and 1 accounts give 6 lines: heading, 3 accounts, heading, 1 account.
    for (const ChartGroup &g : chartGroups(accounts)) {
        lines.append({.heading = g.group});
        for (const Account &a : g.accounts)
            lines.append({.account = a, .editable = editable && a.id.has_value()});
    }
    return lines;
}

QList<ui::Column<ChartLine>> chartColumns()
{
    return {{.title = QObject::tr("Code"),
             .text = [](const ChartLine &l) { return l.isHeading() ? l.heading : l.account.code; }},
            {.title = QObject::tr("Account"), .text = [](const ChartLine &l) { return l.account.name; }}};
}

} // namespace tandivo::accounting
