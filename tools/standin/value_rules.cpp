#include "value_rules.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Prices and money handed over: never below zero.
constexpr std::array<std::string_view, 13> kNeverNegative{
    "price",       "unitPrice",   "costPrice", "basePrice",         "sellingPrice",
    "retailPrice", "bundlePrice", "amountPaid", "rentalPricePerDay", "amount",
    "paidAmount",  "tenderAmount", "wholesalePrice"};

bool neverNegative(std::string_view key)
{
    for (std::string_view k : kNeverNegative) {
        if (k == key)
            return true;
    }
    return false;
}

// Money handed over as typed: whole cents, so nothing is kept that rounding
// takes away later. Totals worked out from unit costs (a receipt's
// "amountPaid" when paid in full) may carry more and are not listed.
constexpr std::array<std::string_view, 7> kWholeCents{"amount",      "openingBalance", "openingFloat", "countedCash",
                                                      "deposit",     "tenderAmount",   "paidAmount"};

bool inWholeCents(std::string_view key)
{
    return std::find(kWholeCents.begin(), kWholeCents.end(), key) != kWholeCents.end();
}

// At most two decimals; the noise of a double (0.1 + 0.2) passes.
bool wholeCents(double d)
{
    const double cents = d * 100;
    return std::fabs(cents - std::round(cents)) <= 1e-9 + 1e-12 * std::fabs(cents);
}

std::string quotedKey(std::string_view key)
{
    if (key.empty())
        return "A value";
    // Appended rather than "..." + string: g++ 12 at -O3 warns falsely on the latter.
    std::string quoted(1, '"');
    quoted.append(key);
    quoted.push_back('"');
    return quoted;
}

bool isNameKey(std::string_view key)
{
    constexpr std::string_view suffix = "Name";
    return key == "name" || (key.size() > suffix.size() && key.substr(key.size() - suffix.size()) == suffix);
}

// C0 controls and DEL as bytes; the C1 range as UTF-8 (0xC2 0x80 .. 0xC2 0x9F).
bool holdsControl(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

bool plainToken(std::string_view text)
{
    if (text.size() > kLongestClientUuid)
        return false; // an empty one is the route's to name as missing
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '-' && c != '_')
            return false;
    }
    return true;
}

std::optional<std::string> check(const bj::value &v, std::string_view key, bool mayBeNegative = false)
{
    switch (v.kind()) {
    case bj::kind::double_: {
        const double d = v.get_double();
        if (!std::isfinite(d) || std::fabs(d) > kLargestNumber)
            return quotedKey(key) + " must be a number up to 1e15.";
        if (d < 0 && neverNegative(key) && !mayBeNegative)
            return quotedKey(key) + " cannot be negative.";
        return std::nullopt;
    }
    case bj::kind::int64: {
        const std::int64_t i = v.get_int64();
        if (i > std::int64_t(kLargestNumber) || i < -std::int64_t(kLargestNumber))
            return quotedKey(key) + " must be a number up to 1e15.";
        if (i < 0 && neverNegative(key) && !mayBeNegative)
            return quotedKey(key) + " cannot be negative.";
        return std::nullopt;
    }
    case bj::kind::uint64:
        if (v.get_uint64() > std::uint64_t(kLargestNumber))
            return quotedKey(key) + " must be a number up to 1e15.";
        return std::nullopt;
    case bj::kind::string: {
        const bj::string &s = v.get_string();
        if (s.size() > kLongestText)
            return quotedKey(key) + " is longer than 1 MiB.";
        if (key == "clientUuid" && !plainToken(s))
            return std::string("\"clientUuid\" must be letters, digits and dashes, at most 64.");
        if (isNameKey(key) && holdsControl(s))
            return quotedKey(key) + " cannot hold control characters.";
        return std::nullopt;
    }
    case bj::kind::object:
        for (const auto &member : v.get_object()) {
            if (member.key() == "clientUuid" && !member.value().is_string() && !member.value().is_null())
                return std::string("\"clientUuid\" must be letters, digits and dashes, at most 64.");
            if (std::optional<std::string> why = check(member.value(), member.key()))
                return why;
        }
        return std::nullopt;
    case bj::kind::array:
        // An element is judged by the key its list stands under ("prices": [-1]).
        for (const bj::value &element : v.get_array()) {
            if (std::optional<std::string> why = check(element, key))
                return why;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> centsCheck(const bj::value &v, std::string_view key)
{
    if (v.is_double()) {
        if (inWholeCents(key) && !wholeCents(v.get_double()))
            return quotedKey(key) + " cannot have more than two decimals.";
    } else if (v.is_object()) {
        for (const auto &member : v.get_object())
            if (std::optional<std::string> why = centsCheck(member.value(), member.key()))
                return why;
    } else if (v.is_array()) {
        for (const bj::value &element : v.get_array())
            if (std::optional<std::string> why = centsCheck(element, key))
                return why;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> impossibleValue(const boost::json::value &body, SignedKeys signedKeys)
{
    if (const bj::object *o = body.if_object()) {
        for (const auto &member : *o) {
            if (member.key() == "clientUuid" && !member.value().is_string() && !member.value().is_null())
                return std::string("\"clientUuid\" must be letters, digits and dashes, at most 64.");
            // Signed keys hold at the top level only, where the route bounds them.
            const bool signedHere = std::ranges::count(signedKeys, std::string_view(member.key())) > 0;
            if (std::optional<std::string> why = check(member.value(), member.key(), signedHere))
                return why;
        }
        return std::nullopt;
    }
    return check(body, {});
}

std::optional<std::string> fractionOfACent(const boost::json::value &body)
{
    return centsCheck(body, {});
}

bool holdsWholeCents(double amount)
{
    return wholeCents(amount);
}

} // namespace tandivo::standin
