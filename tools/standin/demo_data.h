#pragma once

// The demo business that a new data folder starts with: settings, branches,
// taxes, categories, price tiers, about fifty products, customers, stock at
// both branches and two users.

#include "standin_store.h"

#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kDefaultDemoPassword = "demo1234";

// Fills an empty store; the two users sign in with `demoPassword`.
void seedDemoData(StandinStore &store, std::string_view businessType, std::string_view demoPassword);

// Changes the stored "businessType" of the settings.
void setBusinessType(StandinStore &store, std::string_view businessType);
// Gives both demo users a new password.
void setDemoPassword(StandinStore &store, std::string_view demoPassword);

// The check digit of a 12-digit EAN-13 body.
char ean13CheckDigit(std::string_view first12);

} // namespace tandivo::standin
