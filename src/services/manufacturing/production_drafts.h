#pragma once

// What the manufacturing screens send: a production run recorded as a draft
// (nothing moves in stock until it is completed) and a recipe. Bodies keep
// their keys in the order the service reads them.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct RunDraft
{
    QString productId;
    std::optional<QString> recipeId;
    double plannedQty = 0;
    double goodQty = 0;
    double wasteQty = 0;
    double labourCost = 0;
    double overheadCost = 0;
    std::optional<QString> batchNo; // trimmed; none when blank

    // {productId, recipeId?, plannedQty, goodQty, wasteQty, labourCost, overheadCost, batchNo?}
    json::bj::object toJson() const;
};

struct RecipeLine
{
    QString productId;
    double quantity = 0;
};

struct RecipeDraft
{
    QString productId;
    QString name;
    double outputQty = 1;
    QList<RecipeLine> items;

    // {productId, name, outputQty, items: [{productId, quantity}]}
    json::bj::object toJson() const;
};

} // namespace tandivo
