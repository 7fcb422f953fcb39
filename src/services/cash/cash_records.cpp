/*
 * Turns the service's JSON into books, entries and categories, and works out what is shown from
 * them. The list readers build each record through its type's fromJson, where a missing field
 * becomes none, 0 or a fixed word rather than an error. The remaining functions work on finished
 * records: bookCurrency decides which books cashOnHand may add up, and leftOutText puts the rest
 * into words. The only state kept between calls is the list of mode labels.
 */
#include "services/cash/cash_records.h"

#include "data/remote/record_list.h"

#include "core/format.h"
#include "core/iso_time.h"
#include "core/json_convert.h"
#include "core/money.h"

#include <cmath>

#include <QCoreApplication>
#include <QStringList>

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

std::optional<QString> textFormOf(const bj::object &o, std::string_view key)
{
    return json::textFormOrNull(o, key);
}

// The "name" of a nested object ("book", "category"); none for anything else.
std::optional<QString> nestedName(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    const bj::object *nested = v ? v->if_object() : nullptr;
    return nested ? textFormOf(*nested, "name") : std::nullopt;
}

// None stands both for an absent member and for text that is no ISO time. CashEntry therefore
// keeps the raw date beside this one, so that an unreadable date is not lost.
std::optional<QDateTime> localMoment(const bj::value *v)
{
    if (!v)
        return std::nullopt;
    const std::optional<IsoTime> t = readIsoTime(json::textForm(*v));
    if (!t)
        return std::nullopt;
    return toDateTime(*t).toLocalTime();
}

QString trCash(const char *text)
{
    return QCoreApplication::translate("tandivo::cash", text);
}

} // namespace

double cashNumber(const json::bj::value *v)
{
    // Absent members arrive as a null pointer. Null and booleans are turned away before numberOf,
    // so they count as 0 whatever it would make of them.
    if (!v || v->is_null() || v->is_bool())
        return 0;
    return json::numberOf(*v).value_or(0);
}

CashBook CashBook::fromJson(const json::bj::object &o)
{
    CashBook b;
    b.id = textFormOf(o, "id");
    // The fallback is the word "null", not an empty string, so code that looks for a nameless book
    // by isEmpty() will not find one.
    b.name = textFormOf(o, "name").value_or(QStringLiteral("null"));
    b.purpose = json::textOrNull(o, "purpose");
    b.openingBalance = cashNumber(json::member(o, "openingBalance"));
    b.currency = textFormOf(o, "currency");
    b.archived = json::flagIfTrue(o, "archived");
    b.totalIn = cashNumber(json::member(o, "totalIn"));
    b.totalOut = cashNumber(json::member(o, "totalOut"));
    b.totalMoved = cashNumber(json::member(o, "totalMoved"));
    // Taken as sent, like the totals; nothing here recomputes it from openingBalance, totalIn,
    // totalOut and totalMoved.
    b.balance = cashNumber(json::member(o, "balance"));
    return b;
}

CashEntry CashEntry::fromJson(const json::bj::object &o)
{
    CashEntry e;
    e.id = textFormOf(o, "id");
    e.bookId = textFormOf(o, "bookId").value_or(QStringLiteral("null"));
    e.bookName = nestedName(o, "book");
    const bj::value *date = json::member(o, "date");
    e.date = localMoment(date);
    // A copy, because `date` points into the answer, which the entry may outlive.
    e.dateAsSent = date ? *date : bj::value(nullptr);
    // With the fallback "null" isIn, isTransfer and canCorrect are all false, so an entry without
    // a type counts as neither money in nor a transfer and cannot be corrected.
    e.type = textFormOf(o, "type").value_or(QStringLiteral("null"));
    e.amount = cashNumber(json::member(o, "amount"));
    e.categoryName = nestedName(o, "category");
    e.subCategoryName = nestedName(o, "subCategory");
    e.categoryId = json::textOrNull(o, "categoryId");
    e.subCategoryId = json::textOrNull(o, "subCategoryId");
    // "cash" is one of the values in cashModeLabels, so an entry without a mode still gets a
    // proper label.
    e.mode = textFormOf(o, "mode").value_or(QStringLiteral("cash"));
    e.party = json::textOrNull(o, "party");
    e.note = json::textOrNull(o, "note");
    e.reference = json::textOrNull(o, "reference");
    e.correctedAt = localMoment(json::member(o, "correctedAt"));
    e.reversesId = json::textOrNull(o, "reversesId");
    e.transferBookId = json::textFormOrNull(o, "transferBookId");
    return e;
}

CashCategory CashCategory::fromJson(const json::bj::object &o)
{
    CashCategory c;
    c.id = textFormOf(o, "id");
    c.name = textFormOf(o, "name").value_or(QStringLiteral("null"));
    // A category without a kind becomes "BOTH", for which appliesTo is true whatever the entry's
    // type.
    c.kind = textFormOf(o, "kind").value_or(QStringLiteral("BOTH"));
    c.parentId = json::textOrNull(o, "parentId");
    c.bookId = json::textOrNull(o, "bookId");
    c.children = json::listOf<CashCategory>(o, "children");
    return c;
}

QList<CashBook> cashBooksOf(const json::bj::value &answer)
{
    return recordList<CashBook>(answer, "the cash books", BadRow::fail);
}

QList<CashEntry> cashEntriesOf(const json::bj::value &answer)
{
    return recordList<CashEntry>(answer, "the cash entries", BadRow::fail);
}

QList<CashCategory> cashCategoriesOf(const json::bj::value &answer)
{
    return recordList<CashCategory>(answer, "the cash categories", BadRow::fail);
}

// Two passes over the same list keep the service's order within each group. For type "IN", kinds
// OUT, BOTH, IN come out as BOTH, IN (relevant), then OUT. Only the top level is sorted; children
// travel along inside their category unfiltered.
QList<CategoryChoice> categoryChoices(const QList<CashCategory> &categories, const QString &type)
{
    QList<CategoryChoice> out;
    for (const CashCategory &c : categories)
        if (c.appliesTo(type))
            out.append({c, true});
    for (const CashCategory &c : categories)
        if (!c.appliesTo(type))
            out.append({c, false});
    return out;
}

QString otherKindLine(const CashCategory &category)
{
    // "BOTH" would read as money out here, but such a category applies to every type and so is
    // never among the others.
    return category.kind == u"IN" ? trCash("Usually for money in") : trCash("Usually for money out");
}

const QList<std::pair<QString, QString>> &cashModeLabels()
{
    // Built on the first call and kept, so the labels stay in the language in force then; a
    // translator has to be installed before that.
    static const QList<std::pair<QString, QString>> labels{
        {QStringLiteral("cash"), trCash("Cash")},
        {QStringLiteral("mobile_money"), trCash("Mobile money")},
        {QStringLiteral("bank"), trCash("Bank")},
        {QStringLiteral("cheque"), trCash("Cheque")},
        {QStringLiteral("card"), trCash("Card")},
    };
    return labels;
}

QString cashModeLabel(const QString &mode)
{
    for (const auto &[value, label] : cashModeLabels())
        if (value == mode)
            return label;
    return mode;
}

QString bookCurrency(const CashBook &book, const QString &businessCurrency)
{
    // Empty text counts as no currency, so such a book is added to the business total in
    // cashOnHand.
    return book.currency && !book.currency->isEmpty() ? *book.currency : businessCurrency;
}

// With business currency GHS and balances GHS 100, USD 40 and USD 5, the total is 100,
// booksLeftOut is 2 and currenciesLeftOut holds USD once. Codes are compared exactly, so "ghs" is
// not "GHS". Archived books are added like the others; a caller that wants them out has to filter
// first.
CashOnHand cashOnHand(const QList<CashBook> &books, const QString &businessCurrency)
{
    CashOnHand out;
    for (const CashBook &book : books) {
        if (const QString code = bookCurrency(book, businessCurrency); code != businessCurrency) {
            ++out.booksLeftOut;
            if (!out.currenciesLeftOut.contains(code))
                out.currenciesLeftOut.append(code);
            continue;
        }
        out.total += book.balance;
    }
    return out;
}

QString leftOutText(const CashOnHand &onHand)
{
    if (onHand.booksLeftOut == 0)
        return {};
    const QString currencies = onHand.currenciesLeftOut.join(QStringLiteral(", "));
    // The count goes in before the currencies: text put in last is not searched for place markers
    // again, so a percent sign in a code does no harm.
    return onHand.booksLeftOut == 1 ? trCash("1 book in %1 not counted").arg(currencies)
                                    : trCash("%1 books in %2 not counted").arg(onHand.booksLeftOut).arg(currencies);
}

} // namespace tandivo::cash
