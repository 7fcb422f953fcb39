#pragma once

// A shop at full size for measuring the clients: --demo-scale N grows every
// family of generated records registered here to its size for a shop of N
// products, beside the hand-written demo ones. What an earlier run made
// stays: a family grows on from where it stopped. A family registers itself
// in its own file, once:
//
//     const ScaleFamilyRegistration kInvoices{{.name = "invoices",
//                                              .stage = ScaleStage::documents,
//                                              .sizeFor = [](size_t products) { return products * 3 / 5; },
//                                              .grow = addGeneratedInvoices}};

#include "standin_store.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tandivo::standin {

// The most products --demo-scale takes.
inline constexpr size_t kMostScaleProducts = 1'000'000;

// Families grow stage by stage, so that each finds made what it refers to.
enum class ScaleStage { catalogue, parties, documents, ledger };

struct ScaleFamily
{
    std::string_view name;
    ScaleStage stage = ScaleStage::documents;
    // How many of the family a shop of `products` products holds.
    std::function<size_t(size_t products)> sizeFor;
    // Makes members `from` to `to`, numbered from 1; those before were made
    // by an earlier run.
    std::function<void(StandinStore &, size_t from, size_t to)> grow;
    // Where the store notes how many were made: "demo-scale-" and the name
    // unless said.
    std::string_view countKey = {};
};

class ScaleFamilyRegistration
{
public:
    explicit ScaleFamilyRegistration(ScaleFamily family);
};

// The registered families, in the order they grow: by stage, then by name.
std::vector<const ScaleFamily *> scaleFamilies();

// How many members of a family the store holds from earlier runs.
size_t scaledCount(StandinStore &store, const ScaleFamily &family);

struct ScaleGrowth
{
    std::string name;
    size_t added = 0;
};

// The id of the generated product `n`, numbered from 1.
std::string scaleProductId(size_t n);

// How many generated products the store holds (the catalogue grows first,
// so the later families find it made).
size_t scaledProducts(StandinStore &store);

// Grows every family to its size for `products` products; what each added.
std::vector<ScaleGrowth> growToScale(StandinStore &store, size_t products);

} // namespace tandivo::standin
