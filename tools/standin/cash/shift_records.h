#pragma once

// The till shift a payment or a refund is taken in: the caller's open shift
// when it is recorded, so that a drawer counts what came in while it was open
// and nothing from the second before it opened.

#include <optional>
#include <string>

namespace tandivo::standin {

class StandinStore;

std::optional<std::string> openShiftIdOf(StandinStore &store, const std::string &userId);

} // namespace tandivo::standin
