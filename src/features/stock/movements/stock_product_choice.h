#pragma once

// The product and variant fields of the adjustment and movement dialogs:
// a search picker over the catalogue's products (name, or SKU) with its
// error line, and under it, only for a product with variants, a drop-down
// of its variants (none chosen at first, none needed). Choosing another
// product clears the variant and the error.
//
// Object names: "stockProduct" (field "stockProductField"), "stockVariant"
// (field "stockVariantField").

#include "data/models/product.h"
#include "services/catalog/product_list.h"

#include <QWidget>

#include <optional>

class QComboBox;

namespace tandivo {
class SearchPickerField;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::stock {

class StockProductChoice : public QWidget
{
    Q_OBJECT
public:
    StockProductChoice(catalog::ProductList products, QWidget *parent = nullptr);

    const std::optional<Product> &product() const { return m_product; }
    std::optional<QString> variantId() const;
    // Shows "Select a product" when none is chosen; false then.
    bool validate();
    SearchPickerField *picker() const { return m_picker; }

Q_SIGNALS:
    void changed();

private:
    void offer();
    void choose(std::optional<Product> product);

    catalog::ProductList m_products;
    std::optional<Product> m_product;
    SearchPickerField *m_picker;
    ui::FormField *m_productField;
    QComboBox *m_variant;
    ui::FormField *m_variantField;
};

} // namespace tandivo::stock
