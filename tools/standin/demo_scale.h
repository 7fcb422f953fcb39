#pragma once

// A shop at full size for measuring the clients: generated products of the
// demo's shape (with their stock at every branch) and customers, beside the
// hand-written demo ones.

#include "standin_store.h"

#include <cstddef>

namespace tandivo::standin {

// The most products --demo-scale takes.
inline constexpr size_t kMostScaleProducts = 1'000'000;

// Grows the store to `products` generated products and half as many
// generated customers; what an earlier run generated stays. Returns how many
// products it added.
size_t growToScale(StandinStore &store, size_t products);

} // namespace tandivo::standin
