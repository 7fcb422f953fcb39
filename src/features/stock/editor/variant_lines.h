#pragma once

// The variants of the inventory tab as lines: the label (size / colour), the
// SKU, the price difference, the final price (retail plus the difference)
// and the remove button.
//
// Object names of the cells' editors: "variantSku", "variantDelta", "removeVariant".

#include "services/products/product_draft.h"

#include "shared/ui/line_model.h"

#include <functional>

namespace tandivo::stock {

class VariantLines : public ui::LineModel<VariantRow>
{
    Q_OBJECT
public:
    enum Column { labelColumn, skuColumn, deltaColumn, finalColumn, removeColumn };

    // `retailText` gives the retail price as typed now, for the final prices.
    explicit VariantLines(std::function<QString()> retailText, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The retail price changed: every final price follows.
    void refreshFinals();
};

} // namespace tandivo::stock
