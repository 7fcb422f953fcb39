#pragma once

// A hotel report as the screen shows it, read from the service's answer
// once, off the interface thread: every text worked out, the tables as
// blocks, the cards of arrivals, departures and the guest ledger.
//
//     HotelReport report = readHotelReport(answer.as_object(), QStringLiteral("GHS"));
//     report.kpis[0]   -> "72.5%"
//
// The answer is read leniently: a number may come as text, a missing or
// unreadable one counts as 0, a list item that is not an object is left out.

#include "shared/charts/chart_point.h"
#include "shared/ui/block_data.h"

#include <boost/json/fwd.hpp>

#include <QList>
#include <QString>

#include <array>

namespace tandivo::hotel {

// One card of arrivals, departures or the guest ledger.
struct ReportCard
{
    QString title;  // guest • room type • Room n
    QString line;   // number • dates • nights (or status)
    QString figure; // "owes GHS 20.00" or the total
    QString note;   // the ledger's "of GHS 300.00"; empty elsewhere
    bool owes = false;
};

struct HotelReport
{
    // Occupancy, ADR, RevPAR, room revenue, extras, outstanding.
    std::array<QString, 6> kpis;
    QString summaryLine;

    QList<charts::ChartPoint> occupancy; // one point per period
    ui::Block periods;                   // the trend's table
    QList<ReportCard> arrivals;
    QList<ReportCard> departures;
    ui::Block roomTypes;
    QList<ReportCard> ledger;
    QString ledgerTotal; // "Total outstanding: …  •  n guest(s)"
};

HotelReport readHotelReport(const boost::json::object &answer, const QString &currency);

// "In house", "Checked out", "Confirmed"; any other status in lower case
// with spaces for "_" ("NO_SHOW" gives "no show").
QString reportStatusLabel(const QString &status);

} // namespace tandivo::hotel
