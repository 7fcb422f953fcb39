#pragma once

// The four views of a hotel report, each built from the report once it was
// read: the occupancy trend (its line chart and table), arrivals and
// departures, room types, and the guest ledger. An empty view shows its
// empty-state panel instead.
//
// Names tests find: "occupancyChart", "trendTable", "arrivalsList",
// "departuresList", "roomTypesTable", "ledgerTotal", "ledgerList", and the
// empty panels "trendEmpty", "movementsEmpty", "roomTypesEmpty", "ledgerEmpty".

#include "features/hotel/reports/hotel_report.h"

class QWidget;

namespace tandivo::hotel {

// The trend's heading and chart; its table comes from trendTable, added
// to the view's column a moment later so that opening a year of days does
// not build both at once.
QWidget *trendView(const HotelReport &report);
// The trend's table, or none when the series is empty.
QWidget *trendTable(const HotelReport &report);
QWidget *movementsView(const HotelReport &report);
QWidget *roomTypesView(const HotelReport &report);
QWidget *ledgerView(const HotelReport &report);

} // namespace tandivo::hotel
