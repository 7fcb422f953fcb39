#pragma once

// The bundle prices of the pricing tab as lines: the whole box's price, the
// box quantity, the per-unit markup hint and the remove button. A cell keeps
// what was typed, so that the draft can tell a price that does not read.
//
// Object names of the cells' editors: "bundlePrice", "bundleQty", "removeBundle".

#include "services/products/product_draft.h"

#include "shared/ui/line_model.h"

#include <functional>

namespace tandivo::stock {

class BundleLines : public ui::LineModel<BundleRow>
{
    Q_OBJECT
public:
    enum Column { priceColumn, qtyColumn, hintColumn, removeColumn };

    // `costText` gives the cost as typed now, for the hints.
    explicit BundleLines(std::function<QString()> costText, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The cost changed: every hint follows.
    void refreshHints();

private:
    std::function<QString()> m_costText;
};

} // namespace tandivo::stock
