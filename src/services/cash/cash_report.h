#pragma once

// The cash report over a period as the service sums it: its query, the
// answer read leniently (numbers as numbers or numeric text, 0 when missing),
// and what the report screen shows of it (month labels, bar lengths and
// colours, the date button, the export's file name).
//
//     const ApiQuery q = reportQuery({.bookId = id, .type = QStringLiteral("OUT")});
//     const CashReport r = CashReport::fromJson(co_await api.get(u"/cash/reports"_s, q));

#include "core/json.h"
#include "data/remote/api_path.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tandivo::cash {

struct ReportFilters
{
    std::optional<QString> bookId;
    std::optional<std::pair<QDate, QDate>> range;
    std::optional<QString> categoryId;
    std::optional<QString> subCategoryId;
    std::optional<QString> type; // "IN" or "OUT"
};

// bookId, from, to, categoryId, subCategoryId, type: in this order, each only when set.
ApiQuery reportQuery(const ReportFilters &filters);

struct ReportCategory
{
    QString name;
    double in = 0;
    double out = 0;
    QList<std::pair<QString, double>> subs; // in the answer's order
};

struct ReportMonth
{
    QString month; // "yyyy-MM"
    double in = 0;
    double out = 0;
    double net = 0;
};

struct ReportMode
{
    QString mode;
    double in = 0;
    double out = 0;
};

struct CashReport
{
    double entries = 0;
    double totalIn = 0;
    double totalOut = 0;
    double net = 0;
    double closing = 0;
    QList<ReportCategory> byCategory;
    QList<ReportMonth> byMonth;
    QList<ReportMode> byMode;

    // json::FormatError when the answer is no object, a list is of another
    // kind or holds something other than objects, or "subs" is no object.
    static CashReport fromJson(const json::bj::value &answer);
    // "Nothing in this period": no entries counted.
    bool isEmpty() const { return entries == 0; }
};

// The longest bar: the largest in + out of the categories, at least 0.
double barScale(const QList<ReportCategory> &categories);
// How much of the track a category's bar fills, 0 to 1; 0 when the scale is 0.
double barFill(const ReportCategory &category, double scale);
// Red when more went out than came in; green otherwise (equal amounts too).
bool barIsRed(const ReportCategory &category);

// "Mar 2026" for "2026-03"; the text as it came when it is no month.
QString reportMonthLabel(const QString &month);
// "1 Mar – 31 Mar": no year.
QString reportRangeLabel(QDate from, QDate to);
// "cash-report-2026-03-05.csv", after the day of the export.
QString reportFileName(QDate today);

} // namespace tandivo::cash
