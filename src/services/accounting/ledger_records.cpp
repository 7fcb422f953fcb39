/*
 * Reads the heading and the single lines of a general ledger answer into values ready to show.
 * LedgerHeader takes the members around the lines and LedgerLine one line object at a time; both
 * pass their figures through ledgerNumber, so a figure that does not read becomes 0 instead of
 * failing.
 */
#include "services/accounting/ledger_records.h"

#include "services/accounting/ledger_numbers.h"

#include "core/json_convert.h"

namespace tandivo::accounting {

LedgerHeader LedgerHeader::fromJson(const json::bj::object &members)
{
    LedgerHeader h;
    if (const json::bj::value *account = members.if_contains("account"); account && account->is_object()) {
        const json::bj::object &a = account->get_object();
        h.hasAccount = true;
        const json::bj::value *code = json::member(a, "code");
        const json::bj::value *name = json::member(a, "name");
        h.code = code ? json::textForm(*code) : QString();
        h.name = name ? json::textForm(*name) : QString();
    }
    h.balance = ledgerNumber(members.if_contains("balance"));
    return h;
}

LedgerLine LedgerLine::fromJson(const json::bj::object &line)
{
    LedgerLine l;
    if (const json::bj::value *date = json::member(line, "date"); date && date->is_string()) {
        const QString text = json::toQString(date->get_string());
        if (const std::optional<QDate> day = ledgerDayNamed(text)) {
            l.day = listDayText(*day);
            // Set together with the text because "dd/MM/yy" does not sort by date: as text
            // "05/03/26" comes before "06/01/25", though it is the later day.
            l.dayNumber = day->toJulianDay();
        }
    }
    const json::bj::value *memo = json::member(line, "memo");
    const json::bj::value *reference = json::member(line, "reference");
    // Presence decides, not content: a memo that is an empty text still keeps the reference from
    // being used.
    l.details = memo ? json::textForm(*memo) : reference ? json::textForm(*reference) : QString();
    l.debit = ledgerNumber(line.if_contains("debit"));
    l.credit = ledgerNumber(line.if_contains("credit"));
    l.balance = ledgerNumber(line.if_contains("balance"));
    return l;
}

} // namespace tandivo::accounting
