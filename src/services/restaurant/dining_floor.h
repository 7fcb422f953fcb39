#pragma once

// The floors and tables of a restaurant as the till and the restaurant
// manager read them from "/restaurant/floors". Ids, names and seats are kept
// in their text form, whatever JSON type the service sends.

#include "core/json.h"

#include <QList>
#include <QString>

namespace tandivo {

struct DiningTable
{
    QString id;
    QString name;
    QString seats; // shown as the service sends it; empty when missing
    QString shape; // "round" draws a round tile

    bool isRound() const { return shape == QLatin1String("round"); }
    static DiningTable fromJson(const json::bj::object &o);
};

struct DiningFloor
{
    QString id;
    QString name;
    QList<DiningTable> tables; // empty when missing

    static DiningFloor fromJson(const json::bj::object &o);
};

} // namespace tandivo
