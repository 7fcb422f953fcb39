#pragma once

// The production records as the manufacturing screens read them: a recipe
// with its material lines, and a production run with the materials it used.
// Read only; the screens send bodies of their own (production_drafts.h).
//
// Read as the service writes them, leniently: text members in their text
// form (a number in decimal, a missing one the text "null"), numbers as JSON
// numbers or numeric text (0 when neither), a nested record's "name" as the
// name of what it stands for. A record without an id fails its read (it
// could only be posted to ".../null/complete"), and so does a member of the
// wrong kind: a list that is no list, an element that is no object, an
// "active" that is no flag, a batch number, notes or unit that are no text.
//
//     const ProductionRun run = ProductionRun::fromJson(o);
//     if (run.isDraft()) ...

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct RecipeItem
{
    QString productId;
    double quantity = 0;  // for the recipe's whole yield, not for one unit
    double costPrice = 0; // of the material, as the recipe answer carried it

    static RecipeItem fromJson(const json::bj::object &o);
};

struct Recipe
{
    QString id;
    QString productId; // the finished product
    QString name;
    std::optional<QString> productName;
    double outputQty = 0; // what one batch yields
    bool active = true;   // false: retired
    QList<RecipeItem> items;

    static Recipe fromJson(const json::bj::object &o);
};

struct RunInput
{
    std::optional<QString> name;
    std::optional<QString> unit;
    double quantity = 0;
    double unitCost = 0; // what the service charged a unit at

    static RunInput fromJson(const json::bj::object &o);
};

} // namespace tandivo

Q_DECLARE_TYPEINFO(tandivo::RunInput, Q_RELOCATABLE_TYPE);

namespace tandivo {

struct ProductionRun
{
    QString id;
    QString runNo;
    QString status; // "DRAFT" (also when missing), "COMPLETED", "CANCELLED"
    // None when the service sent no readable date: the run is then of no day.
    // A time with a zone keeps that zone's day and time.
    std::optional<QDateTime> date;
    std::optional<QString> productName;
    std::optional<QString> recipeName;
    std::optional<QString> batchNo;
    double goodQty = 0;
    double wasteQty = 0;
    double materialCost = 0;
    double labourCost = 0;
    double overheadCost = 0;
    double unitCost = 0; // per good unit, as the service worked it out
    QList<RunInput> inputs;

    bool isCompleted() const { return status == QLatin1String("COMPLETED"); }
    bool isDraft() const { return status == QLatin1String("DRAFT"); }
    bool isCancelled() const { return status == QLatin1String("CANCELLED"); }
    double totalCost() const { return materialCost + labourCost + overheadCost; }

    static ProductionRun fromJson(const json::bj::object &o);
};

} // namespace tandivo

// Moved as bytes when a list of twenty thousand grows while it is read.
Q_DECLARE_TYPEINFO(tandivo::ProductionRun, Q_RELOCATABLE_TYPE);
