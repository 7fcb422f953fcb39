/*
 * Turns statement records into a flat list of lines ready for painting. The statement builders lay
 * out headings, rows, rules and totals in reading order, and their amounts pass through amountRow,
 * which formats the money and picks the colour. Totals are taken from the record as they stand;
 * nothing is summed here. The functions keep no state, so the same record and currency give the
 * same lines, and describe puts a line into plain text for comparison.
 */
#include "features/accounting/statements/sheet_lines.h"

#include "services/accounting/ledger_numbers.h"

#include <QObject>

namespace tandivo::accounting {

namespace {

// The switch has no default, so a compiler can warn when a new kind is left out; the empty return
// after it is for a value outside the enum.
QString sheetKindName(SheetLineKind kind)
{
    switch (kind) {
    case SheetLineKind::shopName:
        return QStringLiteral("shop");
    case SheetLineKind::title:
        return QStringLiteral("title");
    case SheetLineKind::range:
        return QStringLiteral("range");
    case SheetLineKind::accentRule:
        return QStringLiteral("accentRule");
    case SheetLineKind::heading:
        return QStringLiteral("heading");
    case SheetLineKind::row:
        return QStringLiteral("row");
    case SheetLineKind::bandRow:
        return QStringLiteral("band");
    case SheetLineKind::rule:
        return QStringLiteral("rule");
    case SheetLineKind::status:
        return QStringLiteral("status");
    case SheetLineKind::note:
        return QStringLiteral("note");
    }
    return {};
}

// Three roles get a short colour name of their own; the others go by the theme's role name.
QString sheetToneName(ui::ColorRole role)
{
    switch (role) {
    case ui::ColorRole::error:
        return QStringLiteral("red");
    case ui::ColorRole::success:
        return QStringLiteral("green");
    case ui::ColorRole::primary:
        return QStringLiteral("accent");
    default:
        return ui::roleName(role);
    }
}

// Sets only the kind and the text. The rest keeps the struct's defaults: no amount, no tone, not
// bold, indented.
SheetLine sheetLine(SheetLineKind kind, QString text = QString())
{
    SheetLine l;
    l.kind = kind;
    l.text = std::move(text);
    return l;
}

void addStatementRows(QList<SheetLine> &out, const QList<StatementLine> &lines, const QString &currency,
                      bool skipCost)
{
    // With skipCost the cost of sales lines are left out. The profit and loss statement needs this
    // for its expenses, as it shows that cost in a section of its own and would list it twice.
    for (const StatementLine &l : lines)
        if (!skipCost || !l.isCostOfSales)
            out.append(amountRow(l.name, l.amount, currency));
}

} // namespace

QString SheetLine::describe() const
{
    QStringList parts{sheetKindName(kind)};
    // An empty text is still written when there is an amount, so the amount stays the third part.
    // A bold "Total Income" row with the amount "GHS 0.00" gives "row|Total Income|GHS 0.00|bold".
    if (!text.isEmpty() || !amount.isEmpty())
        parts << text;
    if (!amount.isEmpty())
        parts << amount;
    if (bold)
        parts << QStringLiteral("bold");
    if (tone)
        parts << sheetToneName(*tone);
    // Only plain rows say that they are not indented; a band row leaves it out.
    if (kind == SheetLineKind::row && !indent)
        parts << QStringLiteral("flush");
    return parts.join(u'|');
}

QList<SheetLine> sheetHeading(const QString &shopName, const QString &title, const QString &range)
{
    return {sheetLine(SheetLineKind::shopName, shopName), sheetLine(SheetLineKind::title, title),
            sheetLine(SheetLineKind::range, range), sheetLine(SheetLineKind::accentRule)};
}

SheetLine amountRow(const QString &label, double amount, const QString &currency, bool bold,
                    std::optional<ui::ColorRole> tone, bool indent)
{
    SheetLine l = sheetLine(SheetLineKind::row, label);
    l.amount = ledgerMoney(currency, amount);
    l.bold = bold;
    // A given tone wins over the sign: -5 with no tone is red, -5 with primary stays primary, and
    // 0 with no tone keeps the text colour.
    l.tone = tone ? tone : amount < 0 ? std::optional<ui::ColorRole>(ui::ColorRole::error) : std::nullopt;
    l.indent = indent;
    return l;
}

QList<SheetLine> profitLossLines(const ProfitLoss &pl, const QString &currency)
{
    QList<SheetLine> out{sheetLine(SheetLineKind::heading, QObject::tr("Income"))};
    addStatementRows(out, pl.income, currency, false);
    out << sheetLine(SheetLineKind::rule)
        << amountRow(QObject::tr("Total Income"), pl.incomeTotal, currency, true);
    out << sheetLine(SheetLineKind::heading, QObject::tr("Cost of Sales"))
        << amountRow(QObject::tr("Cost of Goods Sold"), pl.cogs, currency);
    out << sheetLine(SheetLineKind::rule)
        << amountRow(QObject::tr("Gross Profit"), pl.grossProfit, currency, true, ui::ColorRole::primary);
    out << sheetLine(SheetLineKind::heading, QObject::tr("Expenses"));
    addStatementRows(out, pl.expense, currency, true);
    out << sheetLine(SheetLineKind::rule)
        << amountRow(QObject::tr("Total Expenses"), pl.expenseTotal, currency, true);
    // The tone is given outright because a profit of zero or more is green here, where amountRow
    // alone would leave it uncoloured. The line is made as a row and then turned into the closing
    // band.
    SheetLine net = amountRow(QObject::tr("Net Profit"), pl.netProfit, currency, true,
                              pl.netProfit < 0 ? ui::ColorRole::error : ui::ColorRole::success, false);
    net.kind = SheetLineKind::bandRow;
    out << net;
    return out;
}

QList<SheetLine> balanceSheetLines(const BalanceSheet &bs, const QString &currency)
{
    QList<SheetLine> out;
    // Adds a section up to its rule and leaves the total to the caller, since the totals differ in
    // tone. A section without lines still gets its heading and rule.
    const auto group = [&](const QString &title, const QList<StatementLine> &lines) {
        out << sheetLine(SheetLineKind::heading, title);
        addStatementRows(out, lines, currency, false);
        out << sheetLine(SheetLineKind::rule);
    };
    group(QObject::tr("Assets"), bs.assets);
    out << amountRow(QObject::tr("Total Assets"), bs.totalAssets, currency, true, ui::ColorRole::primary);
    group(QObject::tr("Liabilities"), bs.liabilities);
    out << amountRow(QObject::tr("Total Liabilities"), bs.totalLiabilities, currency, true);
    group(QObject::tr("Equity"), bs.equity);
    out << amountRow(QObject::tr("Total Equity"), bs.totalEquity, currency, true);
    SheetLine total = amountRow(QObject::tr("Liabilities + Equity"), bs.totalLiabilitiesAndEquity, currency,
                                true, std::nullopt, false);
    total.kind = SheetLineKind::bandRow;
    out << total;
    SheetLine status = sheetLine(SheetLineKind::status,
                                 bs.balanced ? QObject::tr("Balanced") : QObject::tr("Out of balance"));
    // Both fields are needed: the view chooses icon and colour by ok, while describe reports the
    // tone.
    status.ok = bs.balanced;
    status.tone = bs.balanced ? ui::ColorRole::success : ui::ColorRole::error;
    out << status;
    return out;
}

SheetLine closingBalanceLine(double balance, const QString &currency)
{
    // Stays a plain row rather than a band, so describe ends it with "flush".
    return amountRow(QObject::tr("Closing balance"), balance, currency, true, std::nullopt, false);
}

} // namespace tandivo::accounting
