/*
 * Keeps the makers of module pages and the rules of their tiles, and turns them into pages and
 * tile lists on request. Registration fills the maps, refusing a second entry unless told to
 * replace; lookups leave them unchanged. The typed routes live in the header as templates and
 * share refuseSecond() with the modules.
 */
#include "shared/navigation/route_registry.h"

#include <stdexcept>
#include <string>

namespace tandivo {

namespace {

const char *moduleName(Module module)
{
    // There is no default case, so a compiler can warn when a new Module has no name here.
    switch (module) {
    case Module::production:
        return "production";
    case Module::pointOfSale:
        return "point of sale";
    case Module::rentals:
        return "rentals";
    case Module::sales:
        return "sales";
    case Module::customers:
        return "customers";
    case Module::stock:
        return "stock";
    case Module::purchase:
        return "purchase";
    case Module::payroll:
        return "payroll";
    case Module::accounting:
        return "accounting";
    case Module::diary:
        return "diary";
    case Module::cash:
        return "cash";
    case Module::reports:
        return "reports";
    case Module::settings:
        return "settings";
    case Module::hotelHome:
        return "hotel home";
    case Module::housekeeping:
        return "housekeeping";
    }
    return "?";
}

} // namespace

void RouteRegistry::refuseSecond(const char *what, const char *name)
{
    // For Module::sales the message begins: The module "sales" is registered already.
    throw std::logic_error(std::string("The ") + what + " \"" + name +
                           "\" is registered already; a registration that replaces it says Replace::yes");
}

void RouteRegistry::addModule(Module module, PageMaker maker, Replace replace)
{
    if (replace == Replace::no && hasModule(module))
        refuseSecond("module", moduleName(module));
    // Only the page is set here: a tile registered earlier for this module stays and opens the new
    // page.
    m_modules[module] = std::move(maker);
}

void RouteRegistry::addModule(Module module, PageMaker maker, TileRule tile, Replace replace)
{
    // Both checked before either is kept, so that a refusal leaves the registry as it was.
    if (replace == Replace::no && m_tiles.count(module) != 0)
        refuseSecond("home tile of module", moduleName(module));
    // This call may still throw over the page, so the tile is stored only after it returns.
    addModule(module, std::move(maker), replace);
    m_tiles[module] = std::move(tile);
}

bool RouteRegistry::hasModule(Module module) const
{
    return m_modules.count(module) != 0;
}

QWidget *RouteRegistry::modulePage(Module module, AppScope &scope) const
{
    const auto it = m_modules.find(module);
    return it == m_modules.end() ? nullptr : it->second(scope);
}

QList<HomeTile> RouteRegistry::homeTiles(const SessionUser &user, const BusinessSettings &business) const
{
    QList<HomeTile> tiles;
    // The map is sorted by Module, so rentals comes before sales whichever was registered first; a
    // rule that returns no face leaves its module out.
    for (const auto &[module, rule] : m_tiles) {
        if (const std::optional<TileFace> face = rule(user, business))
            tiles.push_back({module, face->title, face->glyph});
    }
    return tiles;
}

} // namespace tandivo
