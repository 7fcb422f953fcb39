/*
 * Keeps the list of record families that registered themselves and grows them to the size of a
 * shop. Growing walks the families in stage order, compares the count noted in the store with the
 * wanted size, has the family make the missing members and then notes the new count, from which
 * the next run goes on.
 */
#include "demo_scale.h"

#include <algorithm>
#include <deque>
#include <tuple>

namespace tandivo::standin {

namespace {

// Filled while the program starts, by the families' own files; a deque keeps
// each family where it was put.
std::deque<ScaleFamily> &registered()
{
    // Built on first use, so a family can register during start-up whichever source file is
    // initialised first.
    static std::deque<ScaleFamily> families;
    return families;
}

std::string countKeyOf(const ScaleFamily &family)
{
    return family.countKey.empty() ? "demo-scale-" + std::string(family.name) : std::string(family.countKey);
}

} // namespace

ScaleFamilyRegistration::ScaleFamilyRegistration(ScaleFamily family)
{
    registered().push_back(std::move(family));
}

std::vector<const ScaleFamily *> scaleFamilies()
{
    std::vector<const ScaleFamily *> out;
    for (const ScaleFamily &f : registered())
        out.push_back(&f);
    // The name breaks ties within a stage, so the order does not depend on which file registered
    // first.
    std::sort(out.begin(), out.end(), [](const ScaleFamily *a, const ScaleFamily *b) {
        return std::tie(a->stage, a->name) < std::tie(b->stage, b->name);
    });
    return out;
}

size_t scaledCount(StandinStore &store, const ScaleFamily &family)
{
    const std::optional<std::string> v = store.meta(countKeyOf(family));
    return v ? size_t(std::stoull(*v)) : 0;
}

size_t scaledProducts(StandinStore &store)
{
    const std::optional<std::string> v = store.meta("demo-scale");
    return v ? size_t(std::stoull(*v)) : 0;
}

std::vector<ScaleGrowth> growToScale(StandinStore &store, size_t products)
{
    std::vector<ScaleGrowth> out;
    for (const ScaleFamily *family : scaleFamilies()) {
        const size_t had = scaledCount(store, *family);
        const size_t size = family->sizeFor(products);
        // With 300 made and 500 wanted, members 301 to 500 are made. A smaller size than before
        // removes nothing and reports 0 added.
        if (size > had) {
            family->grow(store, had + 1, size);
            // Noted after growing, so if grow throws, the old count stands and the next run starts
            // from the same number.
            store.setMeta(countKeyOf(*family), std::to_string(size));
        }
        out.push_back({std::string(family->name), size > had ? size - had : 0});
    }
    return out;
}

} // namespace tandivo::standin
