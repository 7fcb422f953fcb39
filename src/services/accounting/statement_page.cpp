/*
 * Builds the HTML page of a profit and loss statement, a balance sheet or a trial balance.
 * statementPage writes the shell, the heading and the table, and lets the type held in the variant
 * choose the statementRowsOf overload that fills it. The overloads collect their rows in a
 * StatementRows and hand back its text. Figures are printed as the records hold them; no total is
 * added up here.
 */
#include "services/accounting/statement_page.h"

#include "services/accounting/ledger_numbers.h"
#include "services/documents/html_escape.h"
#include "services/documents/page_shell.h"

#include <QObject>

namespace tandivo::accounting {

namespace {

using documents::escapeHtml;

// The class names are shared with the row code below: "h" for a heading row, "t" for a total, "g"
// for a grand total and "r" for a right-aligned amount. Renaming one here without the other loses
// its look silently.
constexpr QStringView kStatementPageStyle =
    u"h1{color:var(--accent);font-size:20px;margin:0}"
    u".sub{font-size:12px;color:var(--muted);margin-bottom:8px}"
    u"table{width:100%;border-collapse:collapse;font-size:13px;margin-top:8px}"
    u"td{padding:5px 6px;border-bottom:1px solid var(--rule)}"
    u"td.r{text-align:right}"
    u"tr.h td{font-weight:bold;color:var(--accent);border-bottom:2px solid "
    u"var(--accent);padding-top:12px}"
    u"tr.t td{font-weight:bold;border-top:1px solid var(--line)}"
    u"tr.g td{font-weight:bold;background:var(--tint)}";

// Gathers table rows in the order of the calls. Only line() escapes its text; head(), total() and
// raw() write theirs as given, so text from the answer must go through line() or be escaped by the
// caller.
class StatementRows
{
public:
    void head(const QString &title)
    {
        // Spans both columns of the name and amount layout; the trial balance has three columns
        // and writes its own heading row.
        m_html += QStringLiteral("<tr class=\"h\"><td colspan=\"2\">") + title + QStringLiteral("</td></tr>");
    }
    void line(const QString &name, double amount)
    {
        m_html += QStringLiteral("<tr><td>") + escapeHtml(name) + QStringLiteral("</td><td class=\"r\">") +
                  plainAmount(amount) + QStringLiteral("</td></tr>");
    }
    // A total ("t") or grand ("g") row.
    void total(const char *rowClass, const QString &label, double amount)
    {
        m_html += QStringLiteral("<tr class=\"") + QLatin1String(rowClass) + QStringLiteral("\"><td>") +
                  label + QStringLiteral("</td><td class=\"r\">") + plainAmount(amount) +
                  QStringLiteral("</td></tr>");
    }
    void raw(const QString &html) { m_html += html; }
    const QString &html() const { return m_html; }

private:
    QString m_html;
};

// Leaves a cell empty for 0, so a trial balance row shows a figure only on the side that has one.
QString plainOrBlank(double amount)
{
    return amount == 0 ? QString() : plainAmount(amount);
}

QString statementRowsOf(const ProfitLoss &pl)
{
    StatementRows r;
    r.head(QObject::tr("Income"));
    for (const StatementLine &l : pl.income)
        r.line(l.name, l.amount);
    r.total("t", QObject::tr("Total Income"), pl.incomeTotal);
    // The cost of sales comes from the statement's own figure, not from the expense list, and
    // stands between income and gross profit.
    r.line(QObject::tr("Cost of Goods Sold"), pl.cogs);
    r.total("t", QObject::tr("Gross Profit"), pl.grossProfit);
    r.head(QObject::tr("Expenses"));
    // The line marked as cost of sales is left out, since its cost already stands above the gross
    // profit; listing it here would show it twice.
    for (const StatementLine &l : pl.expense)
        if (!l.isCostOfSales)
            r.line(l.name, l.amount);
    r.total("t", QObject::tr("Total Expenses"), pl.expenseTotal);
    r.total("g", QObject::tr("Net Profit"), pl.netProfit);
    return r.html();
}

QString statementRowsOf(const BalanceSheet &bs)
{
    StatementRows r;
    // Writes a heading and its lines but no total, because each total has its own label and
    // figure. It holds r by reference, so the rows land in the same table.
    const auto group = [&r](const QString &title, const QList<StatementLine> &lines) {
        r.head(title);
        for (const StatementLine &l : lines)
            r.line(l.name, l.amount);
    };
    group(QObject::tr("Assets"), bs.assets);
    r.total("t", QObject::tr("Total Assets"), bs.totalAssets);
    group(QObject::tr("Liabilities"), bs.liabilities);
    r.total("t", QObject::tr("Total Liabilities"), bs.totalLiabilities);
    group(QObject::tr("Equity"), bs.equity);
    r.total("t", QObject::tr("Total Equity"), bs.totalEquity);
    r.total("g", QObject::tr("Liabilities + Equity"), bs.totalLiabilitiesAndEquity);
    return r.html();
}

QString statementRowsOf(const TrialBalance &tb)
{
    StatementRows r;
    r.raw(QStringLiteral("<tr class=\"h\"><td>") + QObject::tr("Account") +
          QStringLiteral("</td><td class=\"r\">") + QObject::tr("Debit") +
          QStringLiteral("</td><td class=\"r\">") + QObject::tr("Credit") + QStringLiteral("</td></tr>"));
    // Code and name are joined before escaping, so both are covered by the one call. They need it
    // here because raw() adds its text untouched.
    for (const TrialRow &row : tb.rows)
        r.raw(QStringLiteral("<tr><td>") + escapeHtml(row.code + QLatin1Char(' ') + row.name) +
              QStringLiteral("</td><td class=\"r\">") + plainOrBlank(row.debit) +
              QStringLiteral("</td><td class=\"r\">") + plainOrBlank(row.credit) +
              QStringLiteral("</td></tr>"));
    // The totals use plainAmount, so a total of 0 prints as "0.00" where a row's cell would stay
    // blank.
    r.raw(QStringLiteral("<tr class=\"g\"><td>") + QObject::tr("TOTAL") +
          QStringLiteral("</td><td class=\"r\">") + plainAmount(tb.totalDebit) +
          QStringLiteral("</td><td class=\"r\">") + plainAmount(tb.totalCredit) +
          QStringLiteral("</td></tr>"));
    return r.html();
}

} // namespace

QString statementPage(const Statement &statement, const PageHeading &heading)
{
    // The escaped copy is for the visible heading only; the shell is given the title as it came.
    const QString title = escapeHtml(heading.title);
    QString html = documents::pageShell(heading.title, kStatementPageStyle);
    html += QStringLiteral("<h1>") + escapeHtml(heading.shopName) + QStringLiteral("</h1><div>") + title +
            QStringLiteral("</div><div class=\"sub\">") + escapeHtml(heading.range) +
            QStringLiteral("</div><table>");
    // The overload is picked at compile time for each type in Statement, so a type added to the
    // variant needs its own statementRowsOf before this builds.
    html += std::visit([](const auto &s) { return statementRowsOf(s); }, statement);
    html += QStringLiteral("</table>");
    html += documents::pageEnd();
    return html;
}

} // namespace tandivo::accounting
