/*
 * Builds the bodies for a run and a recipe; the JSON object keeps insertion order, so the order of
 * the assignments is the order sent. An unset recipeId or batchNo leaves its member out, while
 * quantities and costs go even when 0.
 */
#include "services/manufacturing/production_drafts.h"

namespace tandivo {

json::bj::object RunDraft::toJson() const
{
    json::bj::object o;
    o["productId"] = json::toJsonString(productId);
    if (recipeId)
        o["recipeId"] = json::toJsonString(*recipeId);
    o["plannedQty"] = plannedQty;
    o["goodQty"] = goodQty;
    o["wasteQty"] = wasteQty;
    o["labourCost"] = labourCost;
    o["overheadCost"] = overheadCost;
    if (batchNo)
        o["batchNo"] = json::toJsonString(*batchNo);
    return o;
}

json::bj::object RecipeDraft::toJson() const
{
    json::bj::object o;
    o["productId"] = json::toJsonString(productId);
    o["name"] = json::toJsonString(name);
    o["outputQty"] = outputQty;
    // A recipe without lines still sends "items", as an empty array.
    json::bj::array lines;
    for (const RecipeLine &l : items)
        lines.push_back(json::bj::object{{"productId", json::toJsonString(l.productId)}, {"quantity", l.quantity}});
    o["items"] = std::move(lines);
    return o;
}

} // namespace tandivo
