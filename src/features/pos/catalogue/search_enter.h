#pragma once

// What Enter in the till's search box does with the typed text: an exact
// code of an offered product, else the only tile shown, else six or more
// digits go to the scan path; anything else stays in the box.

#include "data/models/product.h"

#include <QString>

#include <optional>

namespace tandivo::catalog {
class CodeIndex;
} // namespace tandivo::catalog

namespace tandivo::pos {

class ProductTileModel;

struct EnterChoice
{
    enum class Kind { keep, product, scan };
    Kind kind = Kind::keep;
    std::optional<Product> product; // with `product`
    QString code;                   // with `scan`: the trimmed text
};

// `tiles` holds the tiles shown at this moment (category and search applied).
EnterChoice chooseOnEnter(const QString &text, const catalog::CodeIndex &codes,
                          const ProductTileModel &tiles);

} // namespace tandivo::pos
