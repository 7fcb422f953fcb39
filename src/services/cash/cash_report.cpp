/*
 * Builds the query of a cash report, reads the answer into rows and prepares what is drawn from
 * them: bars, labels and the name of the CSV file. Reading is lenient with single values, which
 * fall back to 0 or empty text, but strict about shape: a list or object of the wrong kind fails
 * the whole report. The bars need two steps, barScale over all categories first, then barFill for
 * each one against that scale.
 */
#include "services/cash/cash_report.h"

#include "services/cash/cash_records.h"

#include "core/json_convert.h"

#include <QLocale>

#include <algorithm>

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

double reportNumber(const bj::object &o, std::string_view key)
{
    return cashNumber(o.if_contains(key));
}

// Absent and null both give empty text here, not the word "null" that the records of
// cash_records.cpp fall back to.
QString reportText(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

// A missing or null list is empty; any other kind is a wrong answer.
template <typename Read> void reportLists(const bj::object &o, std::string_view key, Read read)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return;
    // The reading relies on failField not returning: get_array and get_object below require that
    // the kind already fits.
    if (!v->is_array())
        json::failField(key, "a list");
    for (const bj::value &e : v->get_array()) {
        if (!e.is_object())
            json::failField(key, "a list of objects");
        read(e.get_object());
    }
}

// Fixed to British English, so month names in the report do not follow the system's language.
QString reportDate(QDate day, const QString &pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(day, pattern);
}

} // namespace

ApiQuery reportQuery(const ReportFilters &f)
{
    // A filter that is not set adds no pair, so a report without filters sends an empty query;
    // from and to are sent together or not at all.
    ApiQuery query;
    if (f.bookId)
        query.append({QStringLiteral("bookId"), *f.bookId});
    if (f.range) {
        query.append({QStringLiteral("from"), f.range->first.toString(QStringLiteral("yyyy-MM-dd"))});
        query.append({QStringLiteral("to"), f.range->second.toString(QStringLiteral("yyyy-MM-dd"))});
    }
    if (f.categoryId)
        query.append({QStringLiteral("categoryId"), *f.categoryId});
    if (f.subCategoryId)
        query.append({QStringLiteral("subCategoryId"), *f.subCategoryId});
    if (f.type)
        query.append({QStringLiteral("type"), *f.type});
    return query;
}

CashReport CashReport::fromJson(const bj::value &answer)
{
    const bj::object &o = json::asObject(answer, "the cash report");
    CashReport r;
    r.entries = reportNumber(o, "entries");
    r.totalIn = reportNumber(o, "totalIn");
    r.totalOut = reportNumber(o, "totalOut");
    r.net = reportNumber(o, "net");
    r.closing = reportNumber(o, "closing");
    reportLists(o, "byCategory", [&r](const bj::object &c) {
        ReportCategory category{reportText(c, "name"), reportNumber(c, "in"), reportNumber(c, "out"), {}};
        // Unlike the other groups, "subs" is an object keyed by name: {"Fuel": 20} becomes one
        // row, Fuel with 20. The key is passed with its length because it is a view, not a
        // terminated string.
        if (const bj::value *subs = c.if_contains("subs"); subs && !subs->is_null()) {
            if (!subs->is_object())
                json::failField("subs", "an object");
            for (const auto &kv : subs->get_object())
                category.subs.append({QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size())),
                                      cashNumber(&kv.value())});
        }
        r.byCategory.append(std::move(category));
    });
    reportLists(o, "byMonth", [&r](const bj::object &m) {
        r.byMonth.append({reportText(m, "month"), reportNumber(m, "in"), reportNumber(m, "out"), reportNumber(m, "net")});
    });
    reportLists(o, "byMode", [&r](const bj::object &m) { r.byMode.append({reportText(m, "mode"), reportNumber(m, "in"), reportNumber(m, "out")}); });
    return r;
}

// A bar's length is money in plus money out. Categories with 30 in and 10 out, and with 80 out,
// give a scale of 80, so barFill answers 0.5 and 1.
double barScale(const QList<ReportCategory> &categories)
{
    double scale = 0;
    for (const ReportCategory &c : categories)
        scale = std::max(scale, c.in + c.out);
    return scale;
}

double barFill(const ReportCategory &category, double scale)
{
    // Written as a negation so that NaN is caught along with 0, the scale of an empty list; either
    // would spoil the division.
    if (!(scale > 0))
        return 0;
    // The clamp keeps the bar within its track when the scale came from other categories or the
    // sum is negative.
    return std::clamp((category.in + category.out) / scale, 0.0, 1.0);
}

bool barIsRed(const ReportCategory &category)
{
    // Equal amounts are not red, nor is a category with nothing in or out.
    return category.out > category.in;
}

QString reportMonthLabel(const QString &month)
{
    // "2026-03" is completed to 2026-03-01 and shown as "Mar 2026"; text that makes no date, such
    // as "2026-13", is shown unchanged.
    const QDate day = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? reportDate(day, QStringLiteral("MMM yyyy")) : month;
}

QString reportRangeLabel(QDate from, QDate to)
{
    // The year is left out, so a range over New Year reads "20 Dec – 5 Jan".
    return reportDate(from, QStringLiteral("d MMM")) + QStringLiteral(" – ") + reportDate(to, QStringLiteral("d MMM"));
}

QString reportFileName(QDate today)
{
    // With the year first, the files sort by day when listed by name.
    return QStringLiteral("cash-report-") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

} // namespace tandivo::cash
