#pragma once

// Typed routes to the cash book pages (see route_registry.h).

#include <QString>

#include <optional>

namespace tandivo {

struct CashCategoriesRoute
{
    static constexpr const char *name = "cash categories";
};

// The cash reports, of one book when `bookId` is given.
struct CashReportsRoute
{
    static constexpr const char *name = "cash reports";
    std::optional<QString> bookId;
};

struct CashImportRoute
{
    static constexpr const char *name = "cash history import";
};

struct CashReminderRoute
{
    static constexpr const char *name = "daily cash reminder";
};

} // namespace tandivo
