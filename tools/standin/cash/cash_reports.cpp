// "/cash/reports": money in and out of the cash books over a period, by
// category (with sub-categories), by month and by payment mode, and the
// closing balance of the books at the period's end; "/cash/reports.csv" the
// entries behind it. The filters: "bookId", "from" and "to" (the business's
// days, local_days.h), "categoryId", "subCategoryId" and "type" (IN or OUT).
// Both read the cash entries through the document reading: a move between
// books is in no figure but the closing balance, as the same money in
// another book is not income or expense. The figures are of one currency,
// the chosen book's or, over all books, the business's: books kept in
// another currency are left out rather than added to them.
#include "cash_books.h"
#include "csv_cell.h"
#include "document_reading.h"
#include "http_json.h"
#include "json_members.h"
#include "local_days.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <httplib.h>

#include <algorithm>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

struct ReportFilter
{
    std::string bookId, from, to, categoryId, subCategoryId, type;
};

struct Sums
{
    double in = 0;
    double out = 0;
};

// The entries up to the period's end, and what the figures are counted in.
struct CashReading
{
    DocumentReading reading;
    std::string currency;
};

CashReading cashUpTo(StandinStore &s, const ReportFilter &f)
{
    DocumentReading reading = readDocuments(
        s, {.days = {"", f.to}, .kinds = {EventKind::cashIn, EventKind::cashOut, EventKind::transfer}});
    std::string currency = reading.businessCurrency();
    if (!f.bookId.empty())
        if (const std::optional<bj::object> book = s.record(kCashBookKind, f.bookId))
            if (const std::string code = textMember(*book, "currency").value_or(""); !code.empty())
                currency = code;
    return {std::move(reading), std::move(currency)};
}

bool ofTheBook(const std::string &bookId, const ReportFilter &f)
{
    return f.bookId.empty() || bookId == f.bookId;
}

// The entries the figures count, by day.
std::vector<const DocumentEvent *> counted(const CashReading &cash, const ReportFilter &f)
{
    std::vector<const DocumentEvent *> out;
    for (const DocumentEvent &e : cash.reading.events()) {
        if (e.kind == EventKind::transfer || e.currency != cash.currency || !ofTheBook(e.cash.book.id, f))
            continue;
        if (!f.from.empty() && e.day < f.from)
            continue;
        if (!f.categoryId.empty() && e.cash.category.id != f.categoryId)
            continue;
        if (!f.subCategoryId.empty() && e.cash.subCategory.id != f.subCategoryId)
            continue;
        if (!f.type.empty() && e.type != f.type)
            continue;
        out.push_back(&e);
    }
    return out;
}

// What the chosen books hold at the end of the period: their opening cash
// and every entry up to then, moves included.
double closingBalance(StandinStore &s, const CashReading &cash, const ReportFilter &f)
{
    double closing = 0;
    for (const bj::value &v : s.records(kCashBookKind)) {
        const bj::object &b = v.as_object();
        const std::string code = textMember(b, "currency").value_or("");
        if (ofTheBook(textMember(b, "id").value_or(""), f) &&
            (code.empty() ? cash.reading.businessCurrency() : code) == cash.currency)
            closing += tandivo::json::numberOr(b, "openingBalance", 0);
    }
    for (const DocumentEvent &e : cash.reading.events()) {
        if (e.currency != cash.currency)
            continue;
        if (ofTheBook(e.cash.book.id, f))
            closing += e.kind == EventKind::cashIn ? e.total : -e.total;
        if (e.kind == EventKind::transfer && ofTheBook(e.cash.toBook.id, f))
            closing += e.total;
    }
    return roundCents(closing);
}

// Keys in the order first met.
template <typename T> struct Grouped
{
    std::vector<std::string> order;
    std::map<std::string, T> values;
    T &at(const std::string &key)
    {
        if (!values.count(key))
            order.push_back(key);
        return values[key];
    }
};

struct CategorySums
{
    Sums sums;
    Grouped<double> subs;
};

bj::object report(StandinStore &s, const ReportFilter &f)
{
    const CashReading cash = cashUpTo(s, f);
    const std::vector<const DocumentEvent *> entries = counted(cash, f);
    Sums total;
    Grouped<CategorySums> categories;
    Grouped<Sums> months;
    Grouped<Sums> modes;
    for (const DocumentEvent *e : entries) {
        const bool in = e->kind == EventKind::cashIn;
        const double amount = e->total;
        const auto add = [&](Sums &sums) { (in ? sums.in : sums.out) += amount; };
        add(total);
        const std::string &category = e->cash.category.name;
        CategorySums &c = categories.at(category.empty() ? std::string("Uncategorised") : category);
        add(c.sums);
        if (const std::string &sub = e->cash.subCategory.name; !sub.empty())
            c.subs.at(sub) += amount;
        add(months.at(e->day.substr(0, 7)));
        add(modes.at(e->cash.mode));
    }

    bj::array byCategory;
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
    std::sort(monthKeys.begin(), monthKeys.end());
    for (const std::string &month : monthKeys) {
        const Sums &m = months.values[month];
        byMonth.push_back(bj::object{
            {"month", month}, {"in", roundCents(m.in)}, {"out", roundCents(m.out)}, {"net", roundCents(m.in - m.out)}});
    }
    bj::array byMode;
    // The known modes first, in their order, then others as met.
    std::vector<std::string> modeKeys;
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
                      {"closing", closingBalance(s, cash, f)},
                      {"byCategory", std::move(byCategory)},
                      {"byMonth", std::move(byMonth)},
                      {"byMode", std::move(byMode)}};
}

std::string csvOf(StandinStore &s, const ReportFilter &f)
{
    const CashReading cash = cashUpTo(s, f);
    std::string csv = "date,book,type,category,subcategory,mode,party,reference,note,amount\r\n";
    for (const DocumentEvent *e : counted(cash, f)) {
        const std::vector<std::string> cells{
            e->day,
            e->cash.book.name,
            e->type,
            e->cash.category.name,
            e->cash.subCategory.name,
            e->cash.mode,
            e->party.name,
            e->reference,
            e->cash.note,
            tandivo::json::textForm(bj::value(roundCents(e->total))).toStdString()};
        for (size_t i = 0; i < cells.size(); ++i)
            csv += (i ? "," : "") + csvCell(cells[i]);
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
    for (const std::string *day : {&f.from, &f.to})
        if (!day->empty() && !isDayText(*day))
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
