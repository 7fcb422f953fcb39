/*
 * Builds the hotel's report for a span of time: occupancy, rates and revenue by period and by room
 * type, with arrivals, departures and unpaid balances. The route checks the caller and the
 * parameters, then runs hotelReport in one transaction. That function lays out the periods, counts
 * the rooms and passes once over the reservations, adding each night to three tallies: its period,
 * its room type and the whole. Only then does it turn the sums into rates. Spans are in seconds
 * with `to` left out, while nights are counted in whole local days.
 */
#include "routes_hotel_reports.h"

#include "caller_rules.h"
#include "hotel_demo.h"
#include "hotel_store.h"
#include "http_json.h"
#include "json_members.h"
#include "local_days.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The longest period asked at once: three years of days.
constexpr int64_t mostReportDays = 3 * 366;

QDate dayAt(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().date();
}

// Text that gives no readable day yields an invalid QDate, which hotelReport tests for before it
// counts anything.
QDate dayOfText(std::string_view text)
{
    return QDate::fromString(QString::fromStdString(localDayOf(text)), Qt::ISODate);
}

// A share to one decimal, a whole one written without it (80, 72.5).
bj::value tenths(double value)
{
    // 72.46 becomes 724.6, then 725, then 72.5. 79.96 rounds to 80.0, which is whole and so is
    // returned as the integer 80.
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == std::floor(rounded))
        return int64_t(rounded);
    return rounded;
}

// Fixed English names, so labels do not change with the server's locale.
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string monthDay(QDate d)
{
    return std::string(kMonths[d.month() - 1]) + " " + std::to_string(d.day());
}

// The first day of the period `day` falls in, and the period's label.
std::pair<QDate, std::string> periodOf(QDate day, std::string_view groupBy)
{
    if (groupBy == "week") {
        // Qt numbers the days from Monday 1 to Sunday 7, so a Monday stays where it is and a
        // Sunday goes back six days.
        const QDate monday = day.addDays(1 - day.dayOfWeek());
        return {monday, "Week of " + monthDay(monday)};
    }
    if (groupBy == "month") {
        const QDate first(day.year(), day.month(), 1);
        return {first, std::string(kMonths[day.month() - 1]) + " " + std::to_string(day.year())};
    }
    // Any other grouping is treated as by day; the route lets only "day", "week" and "month"
    // through.
    return {day, monthDay(day)};
}

// Sums for one period, one room type or the whole report. Revenue stays unrounded until it is
// written out, so cents are not lost night by night. The tallies by type leave `days` at 0 and are
// therefore not passed to figures().
struct Tally
{
    std::string label;
    int64_t days = 0;
    int64_t nights = 0;
    double revenue = 0;
};

// Capacity is rooms times days: 10 rooms over 7 days are 70 room nights. With 35 sold for 3500 in
// all, occupancy is 50, "adr" (per night sold) 100 and "revpar" (per night on offer) 50. With no
// capacity or no nights sold, the rates that would divide by zero are 0.
bj::object figures(const Tally &t, int64_t sellable)
{
    const double capacity = double(sellable * t.days);
    return bj::object{
        {"occupancyPct", capacity > 0 ? tenths(double(t.nights) * 100.0 / capacity) : bj::value(0)},
        {"adr", t.nights > 0 ? roundCents(t.revenue / double(t.nights)) : 0.0},
        {"revpar", capacity > 0 ? roundCents(t.revenue / capacity) : 0.0},
        {"roomNights", t.nights},
        {"roomRevenue", roundCents(t.revenue)}};
}

// Negative when more was paid than the total; a missing member counts as 0.
double balanceOf(const bj::object &booking)
{
    return roundCents(tandivo::json::numberOr(booking, "total", 0) -
                      tandivo::json::numberOr(booking, "amountPaid", 0));
}

// A stay as the report lists it.
bj::object stayEntry(const bj::object &booking, int64_t nights)
{
    bj::object entry{{"guestName", textMember(booking, "guestName").value_or("")}};
    const bj::object *type = tandivo::json::objectOrNull(booking, "roomType");
    entry["roomType"] = type ? textMember(*type, "name").value_or("") : "";
    // "room" is left out when no room or number is set, while the other texts are then written
    // empty.
    if (const bj::object *room = tandivo::json::objectOrNull(booking, "room"))
        if (const std::optional<std::string> number = textMember(*room, "number"))
            entry["room"] = *number;
    entry["resNo"] = textMember(booking, "resNo").value_or("");
    entry["status"] = textMember(booking, "status").value_or("");
    entry["checkIn"] = textMember(booking, "checkIn").value_or("");
    entry["checkOut"] = textMember(booking, "checkOut").value_or("");
    entry["nights"] = nights;
    entry["balance"] = balanceOf(booking);
    entry["total"] = roundCents(tandivo::json::numberOr(booking, "total", 0));
    return entry;
}

// Counts charges by their own time, from `from` up to but not including `to`, so one made exactly
// at `to` falls into the next report and is not counted twice. A charge without a readable time is
// skipped.
double extrasIn(const bj::object &booking, int64_t from, int64_t to)
{
    const bj::value *folio = tandivo::json::member(booking, "folio");
    if (!folio || !folio->is_array())
        return 0;
    double sum = 0;
    for (const bj::value &line : folio->get_array()) {
        const bj::object *charge = line.if_object();
        const std::optional<int64_t> at =
            charge ? instantOf(textMember(*charge, "at").value_or("")) : std::nullopt;
        if (at && *at >= from && *at < to)
            sum += tandivo::json::numberOr(*charge, "amount", 0);
    }
    return sum;
}

} // namespace

bj::object hotelReport(StandinStore &store, int64_t from, int64_t to, std::string_view groupBy)
{
    const QDate first = dayAt(from);
    // `to` is outside the span, so the last day is that of the second before it: midnight on a
    // Monday to midnight on the next gives seven days, not eight.
    const QDate last = dayAt(to - 1);

    // The periods in order, each with its days.
    std::map<QDate, Tally> periods;
    // Every period is made beforehand, so one without bookings still appears, with zeros. A period
    // counts only the days inside the report: a span from Wednesday to Sunday, grouped by week, is
    // filed under the Monday before it but has 5 days of capacity.
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const auto [start, label] = periodOf(d, groupBy);
        Tally &t = periods[start];
        t.label = label;
        ++t.days;
    }

    // Counted from the rooms as they are now and applied to the entire span. A room without an
    // "active" flag or housekeeping state counts as sellable.
    int64_t sellable = 0;
    for (const bj::value &v : store.records(kRoomKind)) {
        const bj::object &room = v.as_object();
        if (tandivo::json::flagUnlessFalse(room, "active") &&
            textMember(room, "housekeeping").value_or("") != "OUT_OF_ORDER")
            ++sellable;
    }
    // The map sorts by id, so this list keeps the order in which the store gives the types.
    std::vector<std::string> typeOrder;
    std::map<std::string, std::string> typeNames;
    for (const bj::value &v : store.records(kRoomTypeKind)) {
        const std::string id = textMember(v.as_object(), "id").value_or("");
        typeOrder.push_back(id);
        typeNames[id] = textMember(v.as_object(), "name").value_or("");
    }

    std::map<std::string, Tally> byType;
    Tally whole;
    whole.days = first.daysTo(last) + 1;
    double extras = 0;
    double outstanding = 0;
    bj::array arrivals;
    bj::array departures;
    bj::array ledger;
    store.eachRecord(kReservationKind, MomentSpan{}, [&](const bj::object &booking) {
        const std::string status = textMember(booking, "status").value_or("");
        // Bookings in any other status are left out of everything, extras and balances included.
        if (status != "CONFIRMED" && status != "CHECKED_IN" && status != "CHECKED_OUT")
            return;
        const QDate in = dayOfText(textMember(booking, "checkIn").value_or(""));
        const QDate out = dayOfText(textMember(booking, "checkOut").value_or(""));
        if (!in.isValid() || !out.isValid())
            return;
        // A check-out that is not after the check-in still counts as one night.
        const QDate end = out > in ? out : in.addDays(1);
        const int64_t nights = in.daysTo(end);
        const double rate = tandivo::json::numberOr(booking, "rate", 0);
        const std::string typeId = textMember(booking, "roomTypeId").value_or("");
        // Only nights inside the report are added, and the day of check-out is not a night. In a
        // stay from the 30th of a 30-day month to the 3rd, a report starting on the 1st counts two
        // nights, while the stay's own entry still says 3.
        for (QDate night = std::max(in, first); night < end && night <= last; night = night.addDays(1)) {
            // The night lies between `first` and `last`, so its period already exists from the
            // loop above, with its label and days.
            Tally &t = periods[periodOf(night, groupBy).first];
            ++t.nights;
            t.revenue += rate;
            ++whole.nights;
            whole.revenue += rate;
            ++byType[typeId].nights;
            byType[typeId].revenue += rate;
        }
        // Outside the loop over nights, because a charge may fall in the span even when none of
        // the stay's nights do.
        extras += extrasIn(booking, from, to);
        if (in >= first && in <= last)
            arrivals.push_back(stayEntry(booking, nights));
        if (out >= first && out <= last)
            departures.push_back(stayEntry(booking, nights));
        // Balances are not limited to the span: any guest who has checked in or out and still owes
        // is listed. The balance is rounded to cents, so the limit of 0.009 lets one cent through
        // and keeps zero out.
        if (status != "CONFIRMED" && balanceOf(booking) > 0.009) {
            outstanding += balanceOf(booking);
            ledger.push_back(stayEntry(booking, nights));
        }
    });

    // Arrivals by their check-in, departures by their check-out (UTC texts sort as times).
    const auto byMember = [](const char *key) {
        return [key](const bj::value &a, const bj::value &b) {
            return textMember(a.as_object(), key).value_or("") < textMember(b.as_object(), key).value_or("");
        };
    };
    // Stays with equal times keep the order in which the store gave them.
    std::stable_sort(arrivals.begin(), arrivals.end(), byMember("checkIn"));
    std::stable_sort(departures.begin(), departures.end(), byMember("checkOut"));

    bj::array series;
    // The map is keyed by each period's first day, so the series comes out in order of time.
    for (const auto &[start, tally] : periods) {
        bj::object entry{{"label", tally.label}};
        for (auto &member : figures(tally, sellable))
            entry[member.key()] = member.value();
        series.push_back(std::move(entry));
    }
    bj::array types;
    for (const std::string &id : typeOrder) {
        const auto it = byType.find(id);
        // Types with no nights get no row, which also keeps the division for "adr" below from
        // dividing by zero.
        if (it == byType.end() || it->second.nights == 0)
            continue;
        const Tally &t = it->second;
        types.push_back(bj::object{
            {"name", typeNames[id]},
            {"roomNights", t.nights},
            {"adr", roundCents(t.revenue / double(t.nights))},
            {"roomRevenue", roundCents(t.revenue)},
            {"sharePct", whole.revenue > 0 ? tenths(t.revenue * 100.0 / whole.revenue) : bj::value(0)}});
    }
    // Worked out from the whole sums, not as an average of the periods, whose numbers of days may
    // differ.
    bj::object summary = figures(whole, sellable);
    summary["extrasRevenue"] = roundCents(extras);
    summary["outstanding"] = roundCents(outstanding);
    // The counts must be taken before the lists are moved into the answer below.
    summary["arrivals"] = int64_t(arrivals.size());
    summary["departures"] = int64_t(departures.size());
    return bj::object{{"summary", std::move(summary)},      {"sellableRooms", sellable},
                      {"series", std::move(series)},        {"byRoomType", std::move(types)},
                      {"ledger", std::move(ledger)},        {"arrivals", std::move(arrivals)},
                      {"departures", std::move(departures)}};
}

void addHotelReportRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get(
        "/hotel/reports",
        [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
            // Room revenue and balances: the managers' reading, as the other money reports.
            if (!mayManageBusiness(caller, res))
                return;
            const std::optional<int64_t> from = instantOf(req.get_param_value("from"));
            const std::optional<int64_t> to = instantOf(req.get_param_value("to"));
            // A missing "groupBy" means by day, but one that is given and empty is refused below.
            const std::string groupBy = req.has_param("groupBy") ? req.get_param_value("groupBy") : "day";
            if (!from || !to || *to <= *from) {
                sendError(res, 400, "\"from\" and \"to\" must be times, \"to\" after \"from\".");
                return;
            }
            if (groupBy != "day" && groupBy != "week" && groupBy != "month") {
                sendError(res, 400, "\"groupBy\" must be day, week or month.");
                return;
            }
            // daysTo is one less than the number of days covered, hence ">=": 1098 days give 1097
            // and pass, 1099 are refused. The check comes before hotelReport, which steps through
            // every day of the span.
            if (dayAt(*from).daysTo(dayAt(*to - 1)) >= mostReportDays) {
                sendError(res, 400, "A report covers at most three years.");
                return;
            }
            sendJson(res, store.transaction([&](StandinStore &s) {
                // Runs before the report and in the same transaction, so the report reads whatever
                // this call has put in the store.
                ensureDemoHotel(s);
                return hotelReport(s, *from, *to, groupBy);
            }));
        });
}

} // namespace tandivo::standin
