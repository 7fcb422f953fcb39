#pragma once

// 100,000 product texts as the service sends them (about 35 members, some as
// numeric text, a few variants, price levels, bundle prices and barcodes),
// the same in every run. Built on first use.

#include <string>
#include <vector>

namespace tandivo::bench {

constexpr int productCount = 100000;

const std::vector<std::string> &productTexts();

} // namespace tandivo::bench
