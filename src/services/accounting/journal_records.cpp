/*
 * Reads the journal list, a single entry and the rebuild's answer into texts ready to show.
 * JournalSummary::fromJson makes one list row and keeps the id with which the detail is requested;
 * JournalDetail::fromJson reads that detail and its debit and credit lines. Missing text members
 * become empty texts, so one incomplete row does not stop a list, whereas a detail or rebuild
 * answer that is no object fails as a whole.
 */
#include "services/accounting/journal_records.h"

#include "services/accounting/ledger_numbers.h"

#include "core/json_convert.h"

namespace tandivo::accounting {

namespace {

// The member as text; empty when missing or null.
QString journalText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

// The caller chooses the date's form through `written`, which is called only for a date that is a
// JSON string.
QString journalDate(const json::bj::object &o, QString (*written)(const QString &))
{
    const json::bj::value *v = json::member(o, "date");
    return v && v->is_string() ? written(json::toQString(v->get_string())) : QString();
}

} // namespace

JournalSummary JournalSummary::fromJson(const json::bj::object &o)
{
    JournalSummary s;
    if (const json::bj::value *id = json::member(o, "id"); id && !json::textForm(*id).isEmpty())
        s.id = json::textForm(*id);
    const QString journal = journalText(o, "journal");
    // at(0) needs a non-empty string, so the empty journal is sorted out first.
    s.badge = journal.isEmpty() ? QStringLiteral("#") : QString(journal.at(0));
    const json::bj::value *reference = json::member(o, "reference");
    const json::bj::value *memo = json::member(o, "memo");
    // A reference that is present wins even when its text is empty; the memo is not consulted
    // then.
    s.title = journalText(o, "entryNo") + QStringLiteral(" · ") +
              (reference ? json::textForm(*reference)
               : memo    ? json::textForm(*memo)
                         : QString());
    QString day;
    if (const json::bj::value *v = json::member(o, "date"); v && v->is_string()) {
        // Text that names no day leaves the day blank and dayNumber unset, but the row is still
        // made.
        if (const std::optional<QDate> named = ledgerDayNamed(json::toQString(v->get_string()))) {
            day = listDayText(*named);
            s.dayNumber = named->toJulianDay();
        }
    }
    s.subtitle = day + QStringLiteral(" · ") + journal + QStringLiteral(" · ") + journalText(o, "sourceType");
    s.total = ledgerNumber(o.if_contains("total"));
    return s;
}

JournalDetail JournalDetail::fromJson(const json::bj::value &answer)
{
    const json::bj::object &o = json::asObject(answer, "the journal entry");
    JournalDetail d;
    d.entryNo = journalText(o, "entryNo");
    d.caption = journalText(o, "memo") + QStringLiteral("  ·  ") + journalDate(o, longDayOf);
    if (const json::bj::value *items = o.if_contains("items"); items && items->is_array()) {
        for (const json::bj::value &v : items->get_array()) {
            const json::bj::object *item = v.if_object();
            // An element that is no object is skipped, so the entry's other lines still show.
            if (!item)
                continue;
            QString account;
            // The space is added even when the code or the name is missing; without an account
            // object the text stays empty.
            if (const json::bj::value *a = item->if_contains("account"); a && a->is_object())
                account = journalText(a->get_object(), "code") + QLatin1Char(' ') +
                          journalText(a->get_object(), "name");
            d.items.append({account, ledgerNumber(item->if_contains("debit")),
                            ledgerNumber(item->if_contains("credit"))});
        }
    }
    return d;
}

QString rebuiltEntries(const json::bj::value &answer)
{
    const json::bj::object &o = json::asObject(answer, "the rebuild's answer");
    const json::bj::value *entries = o.if_contains("entries");
    // A missing "entries" gives the text "null", so the caller gets a visible word instead of an
    // empty string.
    return entries ? json::textForm(*entries) : QStringLiteral("null");
}

} // namespace tandivo::accounting
