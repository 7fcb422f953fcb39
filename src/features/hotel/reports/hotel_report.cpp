/*
 * Turns the service's JSON answer into the finished texts, chart points, table blocks and cards of
 * a HotelReport. readHotelReport goes through the answer section by section; the helpers above it
 * each format one member, cell or card, and eachObject hands them the list entries in the order
 * they were sent. The currency is passed down to every amount. The result is built as a plain
 * value and no widget is touched, so the reading is not tied to the interface thread.
 */
#include "features/hotel/reports/hotel_report.h"

#include "features/hotel/reports/report_period.h"

#include "core/json_convert.h"
#include "services/hotel/hotel_json.h"
#include "services/hotel/hotel_money.h"

#include <QCoreApplication>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace tandivo::hotel {

namespace {

namespace bj = boost::json;

// Above this a movement's balance is owed (a cent's rounding is not).
constexpr double owingAbove = 0.009;

// The lookup key is the whole literal, spaces included: a translation of " night(s)" has to keep
// its leading space, or the count and the word run together. Qt allows this call from any thread.
QString reportTr(const char *text)
{
    return QCoreApplication::translate("HotelReport", text);
}

// A value shown as its own text: "72.5", "3", a label; `missing` when absent.
QString asText(const bj::object &o, std::string_view key, const QString &missing = QString())
{
    return idTextOf(o, key).value_or(missing);
}

// The number keeps its own text, with no rounding here: 72.5 gives "72.5%", and an absent member
// gives "0%".
QString percent(const bj::object &o, std::string_view key)
{
    return asText(o, key, QStringLiteral("0")) + QLatin1Char('%');
}

// Callers need no null check: a missing object reads as an empty one, and each member then falls
// to its default. The result may refer into `o`, so it must not outlive it.
const bj::object &objectAt(const bj::object &o, std::string_view key)
{
    static const bj::object none;
    const bj::object *found = json::objectOrNull(o, key);
    return found ? *found : none;
}

// The objects of a list member, in order; other items are left out.
template <typename F> void eachObject(const bj::object &o, std::string_view key, F &&f)
{
    const bj::value *v = json::member(o, key);
    if (!v || !v->is_array())
        return;
    for (const bj::value &item : v->get_array())
        if (const bj::object *entry = item.if_object())
            f(*entry);
}

// The plain amount and its text come from one reading, so the two cannot disagree.
ui::BlockCell moneyCell(const bj::object &o, std::string_view key, const QString &currency)
{
    const double amount = amountOf(o, key);
    return ui::numberCell(amount, hotelMoney(currency, amount));
}

// For numbers that are not money: an occupancy of 72.5 is carried beside the text "72.5%". `key`
// must be the member the text was made from, since the number is read from it separately.
ui::BlockCell textNumberCell(QString text, const bj::object &o, std::string_view key)
{
    return ui::numberCell(amountOf(o, key), std::move(text));
}

// The room part is added only when the entry names a room; the bullet between guest and room type
// is there even if one of them is empty.
QString cardTitle(const bj::object &o)
{
    QString title = asText(o, "guestName") + QStringLiteral(" • ") + asText(o, "roomType");
    if (const std::optional<QString> room = idTextOf(o, "room"))
        title += QStringLiteral(" • Room ") + *room;
    return title;
}

QString cardDays(const bj::object &o)
{
    return reportDayText(localDayOf(o, "checkIn")) + QStringLiteral(" → ") +
           reportDayText(localDayOf(o, "checkOut"));
}

ReportCard movementCard(const bj::object &o, const QString &currency)
{
    ReportCard card;
    card.title = cardTitle(o);
    card.line = asText(o, "resNo") + QStringLiteral(" • ") + cardDays(o) + QStringLiteral(" • ") +
                asText(o, "nights", QStringLiteral("0")) + reportTr(" night(s)");
    // A balance of 0.01 is owed and becomes the figure; 0.004 or a negative balance is not, and
    // the card shows the total instead.
    const double balance = amountOf(o, "balance");
    card.owes = balance > owingAbove;
    card.figure = card.owes ? reportTr("owes ") + hotelMoney(currency, balance)
                            : hotelMoney(currency, amountOf(o, "total"));
    return card;
}

// Unlike a movement card, this one is marked as owed whatever its balance, without the threshold,
// and the total moves to the note.
ReportCard ledgerCard(const bj::object &o, const QString &currency)
{
    ReportCard card;
    card.title = cardTitle(o);
    card.line = asText(o, "resNo") + QStringLiteral(" • ") + reportStatusLabel(asText(o, "status")) +
                QStringLiteral(" • ") + cardDays(o);
    card.figure = reportTr("owes ") + hotelMoney(currency, amountOf(o, "balance"));
    card.note = reportTr("of ") + hotelMoney(currency, amountOf(o, "total"));
    card.owes = true;
    return card;
}

} // namespace

HotelReport readHotelReport(const bj::object &answer, const QString &currency)
{
    HotelReport r;
    const bj::object &summary = objectAt(answer, "summary");
    // The order is a contract with the screen, which puts figure n on tile n of its own table.
    r.kpis = {percent(summary, "occupancyPct"),
              hotelMoney(currency, amountOf(summary, "adr")),
              hotelMoney(currency, amountOf(summary, "revpar")),
              hotelMoney(currency, amountOf(summary, "roomRevenue")),
              hotelMoney(currency, amountOf(summary, "extrasRevenue")),
              hotelMoney(currency, amountOf(summary, "outstanding"))};
    const QString zero = QStringLiteral("0");
    // "sellableRooms" belongs to the answer itself, not to its summary.
    r.summaryLine = asText(summary, "roomNights", zero) + reportTr(" room-nights sold • ") +
                    asText(summary, "arrivals", zero) + reportTr(" arrivals • ") +
                    asText(summary, "departures", zero) + reportTr(" departures • ") +
                    asText(answer, "sellableRooms", zero) + reportTr(" sellable rooms");

    r.periods.columns = {{reportTr("Period")},          {reportTr("Occ %"), true},
                         {reportTr("ADR"), true},       {reportTr("RevPAR"), true},
                         {reportTr("Rm-nights"), true}, {reportTr("Room revenue"), true}};
    // Each entry feeds both the chart and the table, so point n and row n are the same period.
    eachObject(answer, "series", [&](const bj::object &p) {
        const QString label = asText(p, "label");
        r.occupancy.append({label, amountOf(p, "occupancyPct")});
        r.periods.rows.append({{{label},
                                textNumberCell(percent(p, "occupancyPct"), p, "occupancyPct"),
                                moneyCell(p, "adr", currency),
                                moneyCell(p, "revpar", currency),
                                textNumberCell(asText(p, "roomNights"), p, "roomNights"),
                                moneyCell(p, "roomRevenue", currency)}});
    });

    eachObject(answer, "arrivals",
               [&](const bj::object &s) { r.arrivals.append(movementCard(s, currency)); });
    eachObject(answer, "departures",
               [&](const bj::object &s) { r.departures.append(movementCard(s, currency)); });

    r.roomTypes.columns = {{reportTr("Room type")},
                           {reportTr("Rm-nights"), true},
                           {reportTr("ADR"), true},
                           {reportTr("Room revenue"), true},
                           {reportTr("Share"), true}};
    eachObject(answer, "byRoomType", [&](const bj::object &t) {
        r.roomTypes.rows.append({{{asText(t, "name")},
                                  textNumberCell(asText(t, "roomNights"), t, "roomNights"),
                                  moneyCell(t, "adr", currency),
                                  moneyCell(t, "roomRevenue", currency),
                                  textNumberCell(percent(t, "sharePct"), t, "sharePct")}});
    });

    // Summed from the ledger's entries, not taken from the summary's "outstanding", which fills
    // the sixth key figure. Balances of 20 and 35.5 give 55.5 and a count of 2; a negative balance
    // lowers the sum.
    double outstanding = 0;
    eachObject(answer, "ledger", [&](const bj::object &g) {
        outstanding += amountOf(g, "balance");
        r.ledger.append(ledgerCard(g, currency));
    });
    r.ledgerTotal = reportTr("Total outstanding: ") + hotelMoney(currency, outstanding) +
                    QStringLiteral("  •  ") + QString::number(r.ledger.size()) + reportTr(" guest(s)");
    return r;
}

// Codes are matched in their exact case. An unknown one is not an error, but its label is made
// from the code itself and is not translated.
QString reportStatusLabel(const QString &status)
{
    if (status == QLatin1String("CHECKED_IN"))
        return reportTr("In house");
    if (status == QLatin1String("CHECKED_OUT"))
        return reportTr("Checked out");
    if (status == QLatin1String("CONFIRMED"))
        return reportTr("Confirmed");
    return status.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace tandivo::hotel
