/*
 * Maps the service's statement answers to ProfitLoss, BalanceSheet and TrialBalance. Each fromJson
 * first insists on an object, then reads its members through shared helpers that replace what is
 * missing or of the wrong kind with an empty text, an empty list or 0. Totals are taken from the
 * answer, never summed from the lines.
 */
#include "services/accounting/statement_records.h"

#include "services/accounting/ledger_numbers.h"

#include "core/json_convert.h"

namespace tandivo::accounting {

namespace {

// The result refers into `answer`, which must outlive its use. The text names the value in the
// error raised when it is no object.
const json::bj::object &statementObject(const json::bj::value &answer)
{
    return json::asObject(answer, "the statement");
}

double statementFigure(const json::bj::object &o, std::string_view key)
{
    return ledgerNumber(o.if_contains(key));
}

QString statementText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

// Calls `use` for the objects of the list in their order. A missing member, or one that is no
// array, means no calls at all.
template <typename F> void eachStatementObject(const json::bj::object &o, std::string_view key, F use)
{
    const json::bj::value *list = o.if_contains(key);
    if (!list || !list->is_array())
        return;
    for (const json::bj::value &v : list->get_array())
        if (const json::bj::object *e = v.if_object())
            use(*e);
}

QList<StatementLine> statementLines(const json::bj::object &o, std::string_view key)
{
    QList<StatementLine> out;
    eachStatementObject(o, key, [&out](const json::bj::object &l) {
        const json::bj::value *code = l.if_contains("code");
        // The code must be a JSON string equal to "5000" as a whole; the number 5000 does not mark
        // the line.
        out.append({statementText(l, "name"), statementFigure(l, "amount"),
                    code && code->is_string() && code->get_string() == "5000"});
    });
    return out;
}

} // namespace

ProfitLoss ProfitLoss::fromJson(const json::bj::value &answer)
{
    const json::bj::object &o = statementObject(answer);
    // The values are matched to the fields by position. Many neighbours are plain doubles, so a
    // changed field order would still compile and put figures under the wrong names.
    return {statementLines(o, "income"),    statementFigure(o, "incomeTotal"),
            statementFigure(o, "cogs"),     statementFigure(o, "grossProfit"),
            statementLines(o, "expense"),   statementFigure(o, "expenseTotal"),
            statementFigure(o, "netProfit")};
}

BalanceSheet BalanceSheet::fromJson(const json::bj::value &answer)
{
    const json::bj::object &o = statementObject(answer);
    const json::bj::value *balanced = o.if_contains("balanced");
    // The type is checked before get_bool, so 1, the text "true" or a missing member all read as
    // not balanced.
    return {statementLines(o, "assets"),
            statementFigure(o, "totalAssets"),
            statementLines(o, "liabilities"),
            statementFigure(o, "totalLiabilities"),
            statementLines(o, "equity"),
            statementFigure(o, "totalEquity"),
            statementFigure(o, "totalLiabilitiesAndEquity"),
            balanced && balanced->is_bool() && balanced->get_bool()};
}

TrialBalance TrialBalance::fromJson(const json::bj::value &answer)
{
    const json::bj::object &o = statementObject(answer);
    TrialBalance tb;
    eachStatementObject(o, "accounts", [&tb](const json::bj::object &r) {
        tb.rows.append({statementText(r, "code"), statementText(r, "name"), statementFigure(r, "debit"),
                        statementFigure(r, "credit")});
    });
    tb.totalDebit = statementFigure(o, "totalDebit");
    tb.totalCredit = statementFigure(o, "totalCredit");
    return tb;
}

} // namespace tandivo::accounting
