#pragma once

// Typed routes to the settings pages (see route_registry.h), and to the
// panels the settings screen shows in its tabs. A panel's route makes the
// panel alone, without app bar or scrolling of its own; the screen builds it
// anew each time its tab is chosen.

namespace tandivo {

// Pages the business form opens.
struct TaxesRoute
{
    static constexpr const char *name = "taxes";
};
struct ExchangeRatesRoute
{
    static constexpr const char *name = "exchange rates";
};
struct ShopServerRoute
{
    static constexpr const char *name = "shop server";
};

// Panels of the settings tabs.
struct DeviceSettingsRoute
{
    static constexpr const char *name = "this till's devices";
};
struct UsersManagerRoute
{
    static constexpr const char *name = "users and roles";
};
struct MessagingManagerRoute
{
    static constexpr const char *name = "messaging settings";
};
struct PaymentsManagerRoute
{
    static constexpr const char *name = "payment provider settings";
};
struct CommerceManagerRoute
{
    static constexpr const char *name = "online store connector";
};
struct RestaurantManagerRoute
{
    static constexpr const char *name = "restaurant floors and tables";
};
struct HotelManagerRoute
{
    static constexpr const char *name = "hotel set-up";
};

} // namespace tandivo
