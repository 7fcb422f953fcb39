#pragma once

#include <QString>

#include <optional>

namespace tandivo {

// A variant's name for display: size and colour, those present and not empty,
// joined by " / "; empty when neither is there.
QString variantLabel(const std::optional<QString> &size, const std::optional<QString> &colour);

} // namespace tandivo
