#pragma once

// The sheet that asks which variant of a product to sell: one row per
// variant with its label (its SKU when it has none). Choosing a row closes
// it with that variant; dismissing it chooses nothing.

#include "data/models/product.h"
#include "shared/bottom_sheet.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tandivo::pos {

class VariantSheet : public BottomSheet
{
    Q_OBJECT
public:
    VariantSheet(QWidget *context, const Product &product,
                 std::shared_ptr<std::optional<ProductVariant>> chosen);

private:
    QList<ProductVariant> m_variants;
    std::shared_ptr<std::optional<ProductVariant>> m_chosen;
};

// The variant chosen, or none when the sheet was dismissed or its page went.
QCoro::Task<std::optional<ProductVariant>> chooseVariant(QWidget *context, Product product);

} // namespace tandivo::pos
