#pragma once

// Manufacturing in the stand-in: recipes, and production runs kept as the
// clients read them. A run is recorded as a draft with the figures sent;
// completing it takes the recipe's materials for the units made (good and
// wasted) off the shelf at the caller's branch, prices them at their cost,
// adds the good units of the finished product and works out the cost of
// each; cancelling a draft only marks it, cancelling a completed run puts
// the materials back and takes the output back off the shelf. Completing
// and cancelling are applied once per "clientUuid", a repeat answered with
// the run as it stands. Throws Refusal.

#include "document_kinds.h"
#include "shared_store.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <string>

namespace tandivo::standin {

inline constexpr std::string_view kRecipeKind = "recipe";
inline constexpr std::string_view kRunKind = "production_run";

// A recipe as the clients read it: with the finished product's name and
// each material's name, unit and cost price now.
boost::json::object servedRecipe(StandinStore &s, const boost::json::object &recipe);
// Checks a recipe's body; the record to keep (with `id`).
boost::json::object recipeRecord(StandinStore &s, const boost::json::object &body, const std::string &id,
                                 bool active);

// A new draft run from the body, numbered, dated `at`.
boost::json::object newDraftRun(StandinStore &s, const boost::json::object &body, int64_t at);

// The document kinds of completing and cancelling: their body names the
// run ("runId") beside its "clientUuid".
DocumentKind runCompletionKind();
DocumentKind runCancellationKind();

// A manufacturing business's demo, stored once: its raw materials (stocked
// at both branches), two recipes of the bakery's loaves and one retired,
// and runs of the past days: completed, a draft, a cancelled one.
void seedDemoManufacturing(SharedStore &store);

// Completes a stored draft as a caller would, once per client UUID.
boost::json::object completeRun(StandinStore &s, const Caller &caller, const std::string &runId,
                                const std::string &clientUuid);

// A local time as the runs carry it: "2026-03-05T14:05:00", no zone.
std::string localTimeText(int64_t seconds);

} // namespace tandivo::standin
