#pragma once

// The owner's rounds through the screens of each kind of business, as steps
// of the journey (journey_kit.h). `round` goes before each step's name, so
// that a tour walked twice checks each walk.

#include "journey_kit.h"

#include <string>

namespace tandivo::journey {

// Products & Stock, purchasing, the cash book, settings and the activity log.
void stockTour(App &app, Heartbeat &beat, const std::string &round);
void purchasingTour(App &app, Heartbeat &beat, const std::string &round);
void cashTour(App &app, Heartbeat &beat, const std::string &round);
void settingsTour(App &app, Heartbeat &beat, const std::string &round);

// The books: accounting with the general ledger scrolled, payroll segment
// by segment, the reports with the 30-day invoices scrolled and printed.
// The wall time from each opening to its first figures is checked.
void accountingTour(App &app, Heartbeat &beat, const std::string &round);
void payrollTour(App &app, Heartbeat &beat, const std::string &round);
void reportsTour(App &app, Heartbeat &beat, const std::string &round);

// The other trades, each on a shop of its own kind.
void hotelDay(App &app, Heartbeat &beat);
void restaurantDay(App &app, Heartbeat &beat);
void factoryDay(App &app, Heartbeat &beat);
void rentalsDay(App &app, Heartbeat &beat);

} // namespace tandivo::journey
