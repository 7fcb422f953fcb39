#pragma once

// What no stored record can hold, whichever route a body comes by: a number
// beyond 1e15 (or not finite), a negative price or amount paid, a client
// UUID that is not a short plain token, a text over 1 MiB, a name ("name",
// "supplierName" ...) holding control characters (NUL, BEL, line breaks,
// DEL, the C1 range). Signed values sent on purpose (adjustment quantities,
// price deltas, corrections) pass.
//
//     if (std::optional<std::string> why = impossibleValue(body))
//         sendError(res, 400, *why);

#include <boost/json/value.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <string>

namespace tandivo::standin {

// The largest amount the records keep.
inline constexpr double kLargestNumber = 1e15;
// The longest text a record keeps.
inline constexpr std::size_t kLongestText = 1024 * 1024;
// The longest client UUID (a UUID is 36 characters).
inline constexpr std::size_t kLongestClientUuid = 64;

// Keys of a body's top level that its route takes signed on purpose and
// bounds itself (a folio's "amount": a charge, or a credit to the guest).
using SignedKeys = std::span<const std::string_view>;

// The first value in `body`, at any depth, that cannot be right, as the
// refusal's text; none when every value can be kept.
std::optional<std::string> impossibleValue(const boost::json::value &body, SignedKeys signedKeys = {});

// The first sum of money handed over ("amount", "deposit", an opening balance
// or float, counted cash), at any depth, that holds a fraction of a cent, as
// the refusal's text (a 422): what rounding would take away later is never
// kept.
std::optional<std::string> fractionOfACent(const boost::json::value &body);

// At most two decimals (the noise of a double such as 0.1 + 0.2 passes): a
// sum of money as it may be handed over.
bool holdsWholeCents(double amount);

} // namespace tandivo::standin
