#pragma once

// The demo business that a new data folder starts with: settings, branches,
// taxes, categories, price tiers, about fifty products, customers, stock at
// both branches and two users.

#include "standin_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kDefaultDemoPassword = "demo1234";

// Fills an empty store; the two users sign in with `demoPassword`.
// `businessType` as --business names it ("retail", "hotel" ...).
void seedDemoData(StandinStore &store, std::string_view businessType, std::string_view demoPassword);

// Changes the stored "businessType" of the settings to the business type
// that `businessType` ("hotel") names, as the settings offer it ("Hotel");
// none: a type an older stand-in stored in lower case is named so.
void setBusinessType(StandinStore &store, std::optional<std::string_view> businessType);
// Gives both demo users a new password.
void setDemoPassword(StandinStore &store, std::string_view demoPassword);

// The check digit of a 12-digit EAN-13 body.
char ean13CheckDigit(std::string_view first12);

} // namespace tandivo::standin
