#pragma once

// Texts that many products repeat (category, unit, supplier, brand, tax,
// variant sizes and colours, price tiers): each distinct text is made once
// per thread and shared by every record that carries it, instead of one copy
// per product. Only short texts, and a bounded number of them, so that
// texts of one product each (names, descriptions, image addresses) neither
// grow the pool nor pay for the look-up.

#include <QString>

#include <string_view>

namespace tandivo::productText {

// The text of the UTF-8 bytes, shared with earlier calls on this thread for
// the same bytes while the pool has room.
QString shared(std::string_view utf8);

} // namespace tandivo::productText
