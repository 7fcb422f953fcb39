#pragma once

// Stocktakes as the service lists them and the count sheet reads them: a
// stocktake's lines keyed "productId|variantId" (a line without a variant
// ends in "|"; a bar or backslash in the product id is escaped, so that no
// two lines share a key), the counts body, and the texts of the list and of
// a completion.
//
//     const StocktakeLine line = StocktakeLine::fromJson(element);
//     body = countsBody({{lineKey(lines[0]), 12.5}});   // {"counts":[{"productId":..,"countedQty":12.5}]}

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>


#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::stock {

struct Stocktake
{
    QString id;
    QString takeNo;
    QString status;
    QString startedAt; // as sent
    std::optional<QString> userName;

    // Only a draft opens its count sheet.
    bool isDraft() const { return status == QLatin1String("DRAFT"); }
};

struct StocktakeLine
{
    QString productId;
    QString variantId; // empty: none
    // None when it was not sent or does not read: never taken for 0.
    std::optional<double> expectedQty;
    // None when nobody counted it (absent, null or blank).
    std::optional<double> countedQty;
    // A count was sent that does not read.
    bool countUnreadable = false;

    bool isUnreadable() const { return !expectedQty || countUnreadable; }

    // One element of a stocktake's "lines"; figures that do not read are
    // kept as unreadable, never as 0. Does not throw.
    static StocktakeLine fromJson(const boost::json::object &o);
};

struct PendingCount
{
    QString key;
    double qty = 0;
    // When it was typed: the service keeps the newest count of a line, so a
    // request that arrives late cannot put an older count back.
    QDateTime typedAt;
    bool operator==(const PendingCount &) const = default;
};

struct StocktakeResult
{
    QString adjusted; // as sent
    double up = 0;
    double down = 0;
};

// Elements that are not objects are left out.
QList<Stocktake> stocktakesOf(const std::optional<boost::json::value> &answer);
// One stocktake's header; its lines are not read.
Stocktake stocktakeOf(const boost::json::object &take);
StocktakeResult stocktakeResultOf(const std::optional<boost::json::value> &answer);

QString lineKey(const QString &productId, const QString &variantId);
inline QString lineKey(const StocktakeLine &line) { return lineKey(line.productId, line.variantId); }

struct LineIds
{
    QString productId;
    QString variantId;
};
// The ids a lineKey was made of; none for a text that is not a key.
std::optional<LineIds> lineIdsOf(QStringView key);

// {"counts":[{"productId","variantId" (only when the key has one),"countedQty","countedAt" (when
// typedAt is set)}]} in the given order.
boost::json::object countsBody(const QList<PendingCount> &counts);

// A count as typed: a number of 0 or more; none for blank, letters or below 0.
std::optional<double> typedCount(const QString &text);
// 5 for 5.0, 2.5, 0.125: whole without decimals, else the shortest form.
QString countText(double x);
// A value as sent (number or numeric text), read as a number: 0 when it does not read.
double countValue(const boost::json::value *v);
// The same, none when it is missing or does not read.
std::optional<double> countFigure(const boost::json::value *v);

// "12 Mar 2026 - Ama - draft": the date as the text gives it (empty when it
// does not read), who started it when known, the status in lower case.
QString stocktakeSubtitle(const Stocktake &take);
// "ST-0004 done - 3 product(s) corrected (4 found, 1.5 missing)."
QString completionText(const QString &takeNo, const StocktakeResult &result);
// "ST-0003 is completed." for one found completed after its answer was lost.
QString completedEarlierText(const QString &takeNo);
// "4 of 10 still to count. Saves as you type." or "Everything has a count."
QString countHelpText(int toCount, int lines);
// The completion question's text for `counted` of `lines`.
QString completionQuestion(int counted, int lines);

} // namespace tandivo::stock

// Texts, numbers and lists only: a long list grows by moving its buffer, not by copying it.
Q_DECLARE_TYPEINFO(tandivo::stock::StocktakeLine, Q_RELOCATABLE_TYPE);
