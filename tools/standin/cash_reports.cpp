// "/cash/reports": money in and out of the cash books over a period, by
// category (with sub-categories), by month and by payment mode, and the
// closing balance of the books at the period's end; "/cash/reports.csv" the
// entries behind it. The filters: "bookId", "from" and "to" (the business's
// days, local_days.h), "categoryId", "subCategoryId" and "type" (IN or OUT).
// Moves between books are in no figure but the closing balance: the same
// money in another book is not income or expense.
#include "cash_books.h"
#include "local_days.h"
#include "http_json.h"
#include "json_members.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <httplib.h>

#include <algorithm>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// What a request asks for; an empty field means no limit. The days are compared as text, which
// works only because readFilter has made sure they are yyyy-MM-dd.
struct ReportFilter
{
    std::string bookId, from, to, categoryId, subCategoryId, type;
};

struct Sums
{
    double in = 0;
    double out = 0;
};

// The type alone is not enough: an entry with a "transferOfId" is a move whatever its type, and
// counting it would show moved money as income or expense.
bool isMove(const bj::object &e)
{
    return textMember(e, "type").value_or("") == "TRANSFER" || textMember(e, "transferOfId").has_value();
}

double amountOf(const bj::object &e)
{
    return tandivo::json::numberOr(e, "amount", 0);
}

// The name comes from the copy kept on the entry, not from the category record. Anything but an
// object under the key, such as the null of an entry without a category, gives "".
std::string nameIn(const bj::object &e, std::string_view key)
{
    const bj::value *ref = e.if_contains(key);
    if (ref && ref->is_object())
        return textMember(ref->get_object(), "name").value_or("");
    return {};
}

// Both ends belong to the period. An entry whose date cannot be read has the day "" and is left
// out even when no period is asked for.
bool inPeriod(const std::string &day, const ReportFilter &f)
{
    return !day.empty() && (f.from.empty() || day >= f.from) && (f.to.empty() || day <= f.to);
}

// The entries the figures count, oldest first.
std::vector<bj::object> counted(StandinStore &s, const ReportFilter &f)
{
    std::vector<bj::object> out;
    for (const bj::value &v : s.records(kCashEntryKind)) {
        const bj::object &e = v.as_object();
        if (isMove(e))
            continue;
        if (!f.bookId.empty() && textMember(e, "bookId").value_or("") != f.bookId)
            continue;
        if (!inPeriod(localDayOf(e), f))
            continue;
        if (!f.categoryId.empty() && textMember(e, "categoryId").value_or("") != f.categoryId)
            continue;
        if (!f.subCategoryId.empty() && textMember(e, "subCategoryId").value_or("") != f.subCategoryId)
            continue;
        if (!f.type.empty() && textMember(e, "type").value_or("") != f.type)
            continue;
        out.push_back(e);
    }
    // Stable, so entries of the same day keep the order the store gave them in.
    std::stable_sort(out.begin(), out.end(),
                     [](const bj::object &a, const bj::object &b) { return localDayOf(a) < localDayOf(b); });
    return out;
}

// What the chosen books hold at the end of the period: their opening cash
// and every entry up to then, moves included.
double closingBalance(StandinStore &s, const ReportFilter &f)
{
    double closing = 0;
    for (const bj::value &v : s.records(kCashBookKind)) {
        const bj::object &b = v.as_object();
        if (f.bookId.empty() || textMember(b, "id").value_or("") == f.bookId)
            closing += tandivo::json::numberOr(b, "openingBalance", 0);
    }
    for (const bj::value &v : s.records(kCashEntryKind)) {
        const bj::object &e = v.as_object();
        if (!f.bookId.empty() && textMember(e, "bookId").value_or("") != f.bookId)
            continue;
        // Only the end of the period limits the entries, as the balance builds on all that came
        // before. With an opening 100, IN 40 in January and OUT 10 in February, a report on
        // February alone closes at 130. The category and type filters play no part either.
        const std::string day = localDayOf(e);
        if (!f.to.empty() && day > f.to)
            continue;
        // Whatever is not IN is taken off, a TRANSFER too, in step with the balance in
        // cashBooksWithTotals.
        closing += textMember(e, "type").value_or("") == "IN" ? amountOf(e) : -amountOf(e);
    }
    return roundCents(closing);
}

// Keys in the order first met.
template <typename T> struct Grouped
{
    std::vector<std::string> order;
    std::map<std::string, T> values;
    // Creates a zeroed value on first use and notes the key. The reference stays good while
    // further keys are added, because std::map does not move its elements; report relies on this
    // for the category it is filling.
    T &at(const std::string &key)
    {
        if (!values.count(key))
            order.push_back(key);
        return values[key];
    }
};

// The sums keep in and out apart, while a sub-category has one figure with both added: IN 50 and
// OUT 20 under it give 70.
struct CategorySums
{
    Sums sums;
    Grouped<double> subs;
};

bj::object report(StandinStore &s, const ReportFilter &f)
{
    const std::vector<bj::object> entries = counted(s, f);
    Sums total;
    Grouped<CategorySums> categories;
    Grouped<Sums> months;
    Grouped<Sums> modes;
    for (const bj::object &e : entries) {
        const bool in = textMember(e, "type").value_or("") == "IN";
        const double amount = amountOf(e);
        // Each entry goes through this once for the total, its category, its month and its mode,
        // so before rounding each breakdown adds up to the same total.
        const auto add = [&](Sums &sums) { (in ? sums.in : sums.out) += amount; };
        add(total);
        std::string category = nameIn(e, "category");
        // Grouped by name, so categories with the same name share a line, and entries without a
        // name go under "Uncategorised".
        CategorySums &c = categories.at(category.empty() ? std::string("Uncategorised") : category);
        add(c.sums);
        if (const std::string sub = nameIn(e, "subCategory"); !sub.empty())
            c.subs.at(sub) += amount;
        // The first seven characters are the month: "2026-03-05" goes under "2026-03". counted has
        // dropped entries without a day, so the key is not empty.
        add(months.at(localDayOf(e).substr(0, 7)));
        add(modes.at(textMember(e, "mode").value_or("cash")));
    }

    bj::array byCategory;
    // The sort works on a copy of the names and ranks by in plus out, so 30 in and 80 out come
    // before 100 in. Equal ones stay in the order first met.
    std::vector<std::string> names = categories.order;
    // The largest first.
    std::stable_sort(names.begin(), names.end(), [&](const std::string &a, const std::string &b) {
        const Sums &x = categories.values[a].sums;
        const Sums &y = categories.values[b].sums;
        return x.in + x.out > y.in + y.out;
    });
    for (const std::string &name : names) {
        CategorySums &c = categories.values[name];
        bj::object subs;
        for (const std::string &sub : c.subs.order)
            subs[sub] = roundCents(c.subs.values[sub]);
        byCategory.push_back(bj::object{{"name", name},
                                        {"in", roundCents(c.sums.in)},
                                        {"out", roundCents(c.sums.out)},
                                        {"subs", std::move(subs)}});
    }
    bj::array byMonth;
    std::vector<std::string> monthKeys = months.order;
    // Text order is date order for yyyy-MM keys. Months without a counted entry are not listed.
    std::sort(monthKeys.begin(), monthKeys.end());
    for (const std::string &month : monthKeys) {
        const Sums &m = months.values[month];
        byMonth.push_back(bj::object{
            {"month", month}, {"in", roundCents(m.in)}, {"out", roundCents(m.out)}, {"net", roundCents(m.in - m.out)}});
    }
    bj::array byMode;
    // The known modes first, in their order, then others as met.
    std::vector<std::string> modeKeys;
    // Looked up with count, which adds nothing, so a known mode that no entry uses does not appear
    // as a line of zeros.
    for (const std::string_view known : {"cash", "mobile_money", "bank", "cheque", "card"})
        if (modes.values.count(std::string(known)))
            modeKeys.emplace_back(known);
    for (const std::string &mode : modes.order)
        if (std::find(modeKeys.begin(), modeKeys.end(), mode) == modeKeys.end())
            modeKeys.push_back(mode);
    for (const std::string &mode : modeKeys) {
        const Sums &m = modes.values[mode];
        byMode.push_back(bj::object{{"mode", mode}, {"in", roundCents(m.in)}, {"out", roundCents(m.out)}});
    }
    return bj::object{{"entries", entries.size()},
                      {"totalIn", roundCents(total.in)},
                      {"totalOut", roundCents(total.out)},
                      {"net", roundCents(total.in - total.out)},
                      {"closing", closingBalance(s, f)},
                      {"byCategory", std::move(byCategory)},
                      {"byMonth", std::move(byMonth)},
                      {"byMode", std::move(byMode)}};
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// 5" pipe becomes "5"" pipe". Without this such a note would split into extra cells or rows.
std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Uses the same counted entries as report, so the rows add up to its totals in and out. Entries
// hold only the book's id in "bookId", so the names are gathered first; an unknown id leaves the
// cell empty.
std::string csvOf(StandinStore &s, const ReportFilter &f)
{
    std::map<std::string, std::string> bookNames;
    for (const bj::value &v : s.records(kCashBookKind))
        bookNames[textMember(v.as_object(), "id").value_or("")] = textMember(v.as_object(), "name").value_or("");
    std::string csv = "date,book,type,category,subcategory,mode,party,reference,note,amount\r\n";
    for (const bj::object &e : counted(s, f)) {
        // The cells must stay in the order of the header line above.
        const std::vector<std::string> cells{localDayOf(e),
                                             bookNames[textMember(e, "bookId").value_or("")],
                                             textMember(e, "type").value_or(""),
                                             nameIn(e, "category"),
                                             nameIn(e, "subCategory"),
                                             textMember(e, "mode").value_or("cash"),
                                             textMember(e, "party").value_or(""),
                                             textMember(e, "reference").value_or(""),
                                             textMember(e, "note").value_or(""),
                                             tandivo::json::textForm(bj::value(roundCents(amountOf(e)))).toStdString()};
        for (size_t i = 0; i < cells.size(); ++i)
            csv += (i ? "," : "") + csvField(cells[i]);
        csv += "\r\n";
    }
    return csv;
}

// The filters, or why they cannot be read (answered 400).
std::optional<std::string> readFilter(const httplib::Request &req, ReportFilter &f)
{
    f.bookId = req.get_param_value("bookId");
    f.from = req.get_param_value("from");
    f.to = req.get_param_value("to");
    f.categoryId = req.get_param_value("categoryId");
    f.subCategoryId = req.get_param_value("subCategoryId");
    f.type = req.get_param_value("type");
    // A real day comes back from localDayOf unchanged. "2026-02-30" comes back as "" and is
    // refused, and the length check keeps out dates with a time.
    for (const std::string *day : {&f.from, &f.to})
        if (!day->empty() && (day->size() != 10 || localDayOf(*day) != *day))
            return std::string("\"from\" and \"to\" must be days written yyyy-MM-dd.");
    if (!f.type.empty() && f.type != "IN" && f.type != "OUT")
        return std::string("\"type\" must be IN or OUT.");
    return std::nullopt;
}

} // namespace

void addCashReportRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/cash/reports", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        if (!keepsTheCash(caller, res))
            return;
        ReportFilter f;
        if (const std::optional<std::string> why = readFilter(req, f)) {
            sendError(res, 400, *why);
            return;
        }
        // The report goes through the entries twice, for the figures and for the closing balance;
        // one transaction around both keeps them on the same state of the store.
        sendJson(res, store.transaction([&](StandinStore &s) { return report(s, f); }));
    });
    routes.get("/cash/reports.csv",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   ReportFilter f;
                   if (const std::optional<std::string> why = readFilter(req, f)) {
                       sendError(res, 400, *why);
                       return;
                   }
                   res.set_content(store.transaction([&](StandinStore &s) { return csvOf(s, f); }),
                                   "text/csv; charset=utf-8");
               });
}

} // namespace tandivo::standin
