#pragma once

// The product editor's rental tab, in a rental business: whether the item is
// hired out and, while it is, its price per day and the units owned.
//
// Object names: "canRent", "rentalPrice", "rentalUnits", "rentalFields".

#include "features/stock/editor/editor_tab.h"

namespace tandivo::stock {

class RentalTab : public EditorTab
{
    Q_OBJECT
public:
    explicit RentalTab(ProductDraft &draft, QWidget *parent = nullptr);

private:
    QWidget *m_fieldsRow;
};

} // namespace tandivo::stock
