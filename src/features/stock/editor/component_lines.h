#pragma once

// The components of a package (the ingredients of a recipe) as lines: the
// product picked, its quantity and the remove button.
//
// Object names of the cells' editors: "componentPicker", "componentQty", "removeComponent".

#include "services/products/product_draft.h"

#include "shared/ui/line_model.h"

#include <functional>

namespace tandivo::stock {

class ComponentLines : public ui::LineModel<PackageRow>
{
    Q_OBJECT
public:
    enum Column { productColumn, qtyColumn, removeColumn };

    // `nameOf` names a product id; the picker's caption is "Component" or "Ingredient".
    ComponentLines(const QString &productTitle, std::function<QString(const QString &)> nameOf,
                   QObject *parent = nullptr);

    void setPickerBinding(std::function<void(SearchPickerField &, int)> bind) { m_bind = std::move(bind); }
    void choose(int row, std::optional<QString> productId);

private:
    std::function<void(SearchPickerField &, int)> m_bind;
};

} // namespace tandivo::stock
