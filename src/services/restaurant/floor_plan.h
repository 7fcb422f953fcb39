#pragma once

// What the restaurant manager sends for its floor plan and stations, and
// the stations as it reads them from "/restaurant/stations". Bodies are
// written with their keys in the order the service reads them.
//
//     const TableDraft table{.name = u"T1"_s, .seats = 4, .shape = u"round"_s};
//     co_await restaurant.addTable(floorId, table);

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

// A preparation station: the kitchen, the bar. Its printer is recorded only;
// tickets reach it through a printing relay on the shop's network.
struct PrepStation
{
    QString id;
    QString name;
    QString printerHost;                // as typed; empty when it has none
    std::optional<QString> printerPort; // text form; none when missing

    bool hasPrinter() const { return !printerHost.isEmpty(); }
    static PrepStation fromJson(const json::bj::object &o);
};

struct TableDraft
{
    QString name;
    int seats = 4;
    QString shape = QStringLiteral("square"); // "square" or "round"

    // {floorId (a new table only), name, seats, shape}.
    json::bj::object toJson(const std::optional<QString> &floorId = std::nullopt) const;
};

struct StationDraft
{
    QString name;
    QString printerHost; // may be empty: no printer
    int printerPort = 9100;

    json::bj::object toJson() const;
};

} // namespace tandivo
