/*
 * Builds floors and their tables from the service's JSON, with a missing text left empty instead
 * of failing the read.
 */
#include "services/restaurant/dining_floor.h"

#include "core/json_convert.h"

namespace tandivo {

// A "seats" of 4 and one of "4" both give the text "4"; a missing "id" cannot be told from an
// empty one afterwards.
DiningTable DiningTable::fromJson(const json::bj::object &o)
{
    DiningTable t;
    t.id = json::textFormOrNull(o, "id").value_or(QString());
    t.name = json::textFormOrNull(o, "name").value_or(QString());
    t.seats = json::textFormOrNull(o, "seats").value_or(QString());
    t.shape = json::textFormOrNull(o, "shape").value_or(QString());
    return t;
}

DiningFloor DiningFloor::fromJson(const json::bj::object &o)
{
    DiningFloor f;
    f.id = json::textFormOrNull(o, "id").value_or(QString());
    f.name = json::textFormOrNull(o, "name").value_or(QString());
    f.tables = json::listOf<DiningTable>(o, "tables");
    return f;
}

} // namespace tandivo
