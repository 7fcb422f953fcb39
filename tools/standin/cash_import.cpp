/*
 * Files the rows of an uploaded sheet as cash entries, lists the uploads and takes one back. Each
 * row is first read into a checked Entry or a complaint; only a checked one is applied, which also
 * creates the book and categories it names. One Totals is passed along by reference to gather the
 * counts, the span of days and the complaints for the reply. The batch id ties it together: it is
 * on every entry filed and is the id of the "cash_import" record, and undoing an upload finds its
 * entries by it.
 */
#include "cash_import.h"

#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"
#include "value_rules.h"

#include "core/json_convert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <variant>

namespace tandivo::standin {

namespace bj = boost::json;

namespace {

// The headings that are not reported back as ignored. A new column has to be added here as well as
// read with row.cell, or users are told it was skipped although it was used.
constexpr std::array<std::string_view, 10> kColumns{"date",        "type", "amount", "book",      "category",
                                                    "subcategory", "mode", "party",  "reference", "note"};

// The cells of a row that need checking or a default. The amount is held without its sign, which
// the type stands for; mode, party, reference and note are taken straight from the row in apply.
struct Entry
{
    std::string date;
    std::string type; // IN or OUT
    double amount = 0;
    std::string book;
    std::string category;
    std::string subcategory;
};

struct Totals
{
    int created = 0;
    int booksCreated = 0;
    int categoriesCreated = 0;
    // The earliest and latest day filed, both empty until a row is applied. Days are yyyy-MM-dd,
    // so comparing them as text puts them in date order.
    std::string from;
    std::string to;
    bj::array errors;
};

// Reads a number only if it takes up the whole text. from_chars stops at the first character it
// cannot use and still reports success, so "5a" would pass as 5 without the check on the end.
// Empty text and numbers too large for an int give none.
std::optional<int> whole(std::string_view s)
{
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return n;
}

std::optional<std::string> isoDay(int y, int m, int d)
{
    const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                          std::chrono::day(unsigned(d))};
    if (m < 1 || d < 1 || !day.ok())
        return std::nullopt;
    // Room for any int in each field: the compiler cannot see that ok() bounds them.
    char text[40];
    // The zero padding matters: 2026, 3, 5 must become "2026-03-05", as days are compared as text
    // from here on.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return std::string(text);
}

// "IN" or "OUT" for the words people use; "" for a blank type; none otherwise.
std::optional<std::string> entryType(const std::string &text)
{
    const std::string t = lowerText(text);
    if (t.empty())
        return std::string();
    for (const char *word : {"in", "credit", "income", "receipt", "cr"}) {
        if (t == word)
            return std::string("IN");
    }
    for (const char *word : {"out", "debit", "expense", "payment", "dr"}) {
        if (t == word)
            return std::string("OUT");
    }
    return std::nullopt;
}

// Gives the checked row, or the text of its first complaint; later cells are not looked at after
// that. Nothing is stored here, so a refused row leaves no book or category behind.
std::variant<Entry, std::string> readRow(const ImportRow &row, const CashImportOptions &options)
{
    Entry e;
    const std::string dateText = row.cell("date");
    const std::optional<std::string> date = sheetDate(dateText, options.dayFirst);
    if (!date)
        return "date: \"" + dateText + "\" is not a date.";
    e.date = *date;
    const std::string amountText = row.cell("amount");
    const std::optional<double> amount = plainAmount(amountText);
    if (!amount || *amount == 0)
        return "amount: \"" + amountText + "\" is not an amount other than 0.";
    // As a direct entry: what rounding would take away is never kept.
    if (!holdsWholeCents(*amount))
        return "amount: \"" + amountText + "\" cannot have more than two decimals.";
    const std::optional<std::string> type = entryType(row.cell("type"));
    if (!type)
        return "type: \"" + row.cell("type") + "\" is not IN or OUT.";
    // A written type wins over the sign. With a blank type, -12.50 is filed as OUT 12.50 and 12.50
    // as IN 12.50; with "in" written, -12.50 is filed as IN 12.50.
    e.type = type->empty() ? (*amount < 0 ? "OUT" : "IN") : *type;
    e.amount = std::abs(*amount);
    e.book = row.cell("book");
    if (e.book.empty())
        e.book = options.defaultBook.value_or("Cash book");
    e.category = row.cell("category");
    e.subcategory = row.cell("subcategory");
    if (!e.subcategory.empty() && e.category.empty())
        return std::string("subcategory: a subcategory needs a category.");
    return e;
}

// Finds the book by name or creates it with an opening balance of 0. A new book is stored at once,
// so the next row that names it finds it and it is created and counted once.
std::string bookId(StandinStore &store, const std::string &name, Totals &totals)
{
    if (const std::optional<bj::object> book = recordByName(store, "cash_book", name))
        return textMember(*book, "id").value_or("");
    const std::string id = newRecordId("book-");
    const std::string currency = textMember(store.settings(), "currency").value_or("GHS");
    store.putRecord("cash_book",
                    bj::object{{"id", id}, {"name", name}, {"currency", currency}, {"openingBalance", 0}});
    ++totals.booksCreated;
    return id;
}

// The type is used only when the category has to be created, as its kind. One that exists is taken
// whatever its kind, so for a new category the first row that names it decides.
std::string categoryId(StandinStore &store, const std::string &name,
                       const std::optional<std::string> &parentId, const std::string &type, Totals &totals)
{
    // Matched by name under the same parent (none for a top-level category).
    for (const bj::value &v : store.records("cash_category")) {
        const bj::object &c = v.as_object();
        // Both sides of the parent check are optionals: two absent parents match, and an absent
        // one never matches an id. "Fuel" at the top level and "Fuel" under "Transport" therefore
        // stay two categories.
        if (sameText(textMember(c, "name").value_or(""), name) && textMember(c, "parentId") == parentId)
            return textMember(c, "id").value_or("");
    }
    const std::string id = newRecordId("ccat-");
    store.putRecord("cash_category",
                    bj::object{{"id", id},
                               {"name", name},
                               {"parentId", parentId ? bj::value(*parentId) : bj::value(nullptr)},
                               {"kind", type}});
    ++totals.categoriesCreated;
    return id;
}

bj::value nameRef(const std::optional<std::string> &id, const std::string &name)
{
    if (!id)
        return nullptr;
    return bj::object{{"id", *id}, {"name", name}};
}

bj::value textOrNull(const std::string &text)
{
    return text.empty() ? bj::value(nullptr) : bj::value(text);
}

void apply(StandinStore &store, const ImportRow &row, const Entry &e, const std::string &batch,
           Totals &totals)
{
    // The entry keeps its category and sub-category as one typed in does.
    std::optional<std::string> category, subCategory;
    if (!e.category.empty()) {
        // The category comes before its sub-category because its id is the parent the sub-category
        // is looked up and created under. readRow has already refused a sub-category that stands
        // alone.
        category = categoryId(store, e.category, std::nullopt, e.type, totals);
        if (!e.subcategory.empty())
            subCategory = categoryId(store, e.subcategory, category, e.type, totals);
    }
    // A blank mode becomes "cash" and others are lowercased, since the reports group by the stored
    // text and would list "Bank" and "bank" apart.
    const std::string mode = row.cell("mode");
    const std::string book = bookId(store, e.book, totals);
    store.putRecord("cash_entry", bj::object{
                                      {"id", newRecordId("centry-")},
                                      {"bookId", book},
                                      {"book", nameRef(book, e.book)},
                                      {"date", e.date},
                                      {"type", e.type},
                                      {"amount", e.amount},
                                      {"categoryId", category ? bj::value(*category) : bj::value(nullptr)},
                                      {"category", nameRef(category, e.category)},
                                      {"subCategoryId", subCategory ? bj::value(*subCategory) : bj::value(nullptr)},
                                      {"subCategory", nameRef(subCategory, e.subcategory)},
                                      {"mode", mode.empty() ? std::string("cash") : lowerText(mode)},
                                      {"party", textOrNull(row.cell("party"))},
                                      {"reference", textOrNull(row.cell("reference"))},
                                      {"note", textOrNull(row.cell("note"))},
                                      {"correctedAt", nullptr},
                                      {"reversesId", nullptr},
                                      {"batch", batch},
                                  });
    ++totals.created;
    if (totals.from.empty() || e.date < totals.from)
        totals.from = e.date;
    if (totals.to.empty() || e.date > totals.to)
        totals.to = e.date;
}

} // namespace

// Takes an ISO date, or day, month and year split by "/", "-" or ".". "05/03/2026" is 2026-03-05
// with dayFirst and 2026-05-03 without. A time after an ISO date is dropped unread, so the day
// stays as written, with no change of zone.
std::optional<std::string> sheetDate(std::string_view text, bool dayFirst)
{
    const std::string t = trimmedText(text);
    // ISO, perhaps followed by a time.
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
        const auto y = whole(std::string_view(t).substr(0, 4));
        const auto m = whole(std::string_view(t).substr(5, 2));
        const auto d = whole(std::string_view(t).substr(8, 2));
        if (y && m && d && (t.size() == 10 || t[10] == 'T' || t[10] == ' '))
            return isoDay(*y, *m, *d);
        return std::nullopt;
    }
    const size_t first = t.find_first_of("/-.");
    if (first == std::string::npos)
        return std::nullopt;
    // The second separator must be the same as the first, so "5/3-2026" is refused.
    const size_t second = t.find(t[first], first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    const auto a = whole(std::string_view(t).substr(0, first));
    const auto b = whole(std::string_view(t).substr(first + 1, second - first - 1));
    // The year is everything after the second separator. A time behind it, as in "5/3/2026 10:00",
    // makes the text too long, and the date is refused.
    const std::string yearText = t.substr(second + 1);
    std::optional<int> y = whole(yearText);
    if (!a || !b || !y || (yearText.size() != 2 && yearText.size() != 4))
        return std::nullopt;
    // Two digits always mean this century: "26" is 2026 and "99" is 2099.
    if (yearText.size() == 2)
        *y += 2000;
    return dayFirst ? isoDay(*y, *b, *a) : isoDay(*y, *a, *b);
}

bj::object importCashEntries(StandinStore &store, const std::vector<ImportRow> &rows,
                             const CashImportOptions &options, int64_t now)
{
    // A client that repeats an upload under the same UUID gets the first reply again, and nothing
    // is filed twice. Without a UUID each upload counts as new.
    if (options.clientUuid) {
        for (const bj::value &v : store.records("cash_import")) {
            const bj::object &earlier = v.as_object();
            if (textMember(earlier, "clientUuid") == options.clientUuid && earlier.contains("reply"))
                return earlier.at("reply").as_object();
        }
    }
    const std::string batch = newRecordId("cimp-");
    Totals totals;
    // Rows stand on their own: a refused one is reported with its line and the others are still
    // filed. Row order matters, since an earlier row may create the book or category a later one
    // finds.
    for (const ImportRow &row : rows) {
        std::variant<Entry, std::string> read = readRow(row, options);
        if (const std::string *complaint = std::get_if<std::string>(&read))
            totals.errors.push_back(rowError(row.line, *complaint));
        else
            apply(store, row, std::get<Entry>(read), batch, totals);
    }
    bj::object reply{
        {"created", totals.created},
        {"booksCreated", totals.booksCreated},
        {"categoriesCreated", totals.categoriesCreated},
        {"ignoredColumns", ignoredHeadings(rows,
                                           [](std::string_view h) {
                                               return std::find(kColumns.begin(), kColumns.end(), h) !=
                                                      kColumns.end();
                                           })},
        {"errors", std::move(totals.errors)},
        {"batch", batch},
    };
    // The reply is stored whole with the upload, since a repeated request is answered from it.
    // This record is written even if no row was filed; its "from" and "to" are then null.
    store.putRecord("cash_import", bj::object{{"id", batch},
                                              {"batch", batch},
                                              {"entries", totals.created},
                                              {"importedAt", isoUtc(now)},
                                              {"from", textOrNull(totals.from)},
                                              {"to", textOrNull(totals.to)},
                                              {"clientUuid", options.clientUuid ? bj::value(*options.clientUuid)
                                                                                : bj::value(nullptr)},
                                              {"reply", reply}});
    return reply;
}

bj::array cashImports(StandinStore &store)
{
    bj::array out;
    for (const bj::value &v : store.records("cash_import")) {
        const bj::object &i = v.as_object();
        if (tandivo::json::flagIfTrue(i, "undone"))
            continue;
        out.push_back(bj::object{{"batch", i.at("batch")},
                                 {"entries", i.at("entries")},
                                 {"importedAt", i.at("importedAt")},
                                 {"from", i.at("from")},
                                 {"to", i.at("to")}});
    }
    std::reverse(out.begin(), out.end()); // the latest first
    return out;
}

// Gives the number of entries removed, or none if the batch is unknown or was already undone under
// another client UUID. Books and categories the upload created stay, as later entries may use
// them.
std::optional<size_t> undoCashImport(StandinStore &store, std::string_view batch, const std::string &clientUuid)
{
    std::optional<bj::object> upload = store.record("cash_import", batch);
    if (!upload)
        return std::nullopt;
    if (tandivo::json::flagIfTrue(*upload, "undone")) {
        // The answer of this very undo was lost: answered as done.
        if (textMember(*upload, "undoneBy") == std::optional<std::string>(clientUuid))
            return size_t(tandivo::json::numberOf(upload->at("removed")).value_or(0));
        return std::nullopt;
    }
    size_t removed = 0;
    for (const bj::value &v : store.records("cash_entry")) {
        const bj::object &e = v.as_object();
        // Only removals that succeed are counted, so entries of the batch deleted earlier are not
        // in the number, which can be lower than the upload's "entries".
        if (textMember(e, "batch").value_or("") == batch && store.removeRecord("cash_entry", textMember(e, "id").value_or("")))
            ++removed;
    }
    // Kept, marked: a retried upload under its client UUID is not filed again.
    (*upload)["undone"] = true;
    (*upload)["undoneBy"] = clientUuid;
    (*upload)["removed"] = removed;
    store.putRecord("cash_import", *upload);
    return removed;
}

} // namespace tandivo::standin
