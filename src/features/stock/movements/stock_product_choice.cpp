/*
 * Lets the user pick a product and, where it has variants, one of those. offer() hands the picker
 * its rows and callbacks, a pick comes back into choose(), and choose() stores the product,
 * rebuilds the variant list and calls offer() again so that the picker gets the new name. Both a
 * new product and a new variant end in the changed signal.
 */
#include "features/stock/movements/stock_product_choice.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace tandivo::stock {

StockProductChoice::StockProductChoice(catalog::ProductList products, QWidget *parent)
    : QWidget(parent), m_products(std::move(products)), m_picker(new SearchPickerField),
      m_variant(ui::comboBox(QStringLiteral("stockVariant")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_picker->setObjectName(QStringLiteral("stockProduct"));
    m_picker->setHint(tr("Type a product name or code"));
    m_productField = new ui::FormField(m_picker, QStringLiteral("stockProduct"), tr("Product"), this);
    // The field wraps a picker, so its value is read from here: the id of the chosen product, or
    // an empty string for none.
    m_productField->setValueReader([this] { return m_product ? m_product->id : QString(); });
    column->addWidget(m_productField);
    m_variantField = new ui::FormField(m_variant, QStringLiteral("stockVariant"), tr("Variant"), this);
    connect(m_variant, &QComboBox::currentIndexChanged, this, &StockProductChoice::changed);
    column->addWidget(m_variantField);
    m_variantField->hide();
    offer();
}

void StockProductChoice::offer()
{
    const catalog::ProductList products = m_products;
    // Captures its own copy of the list and not this widget. The rows must keep the order of
    // m_products, one for each product, because chooseItem uses the picked index to look up the
    // product there.
    std::function<QList<PickItem>()> make = [products] {
        QList<PickItem> items;
        items.reserve(products.size());
        for (const Product &p : products)
            items.append(PickItem{p.name, p.sku, p.sku});
        return items;
    };
    SearchPickerField::Callbacks callbacks;
    callbacks.chooseItem = [this](qsizetype index) { choose(m_products.at(index)); };
    callbacks.chooseNone = [this] { choose(std::nullopt); };
    m_picker->setItemsFrom(std::move(make), m_products.size(),
                           m_product ? std::optional<QString>(m_product->name) : std::nullopt,
                           std::move(callbacks));
}

void StockProductChoice::choose(std::optional<Product> product)
{
    m_product = std::move(product);
    m_productField->setError(std::nullopt);
    {
        // Clearing, filling and resetting the list would each emit changed through the connected
        // signal, with the variants half replaced. With signals blocked, a pick emits it once, at
        // the end.
        const QSignalBlocker quiet(m_variant);
        m_variant->clear();
        if (m_product) {
            for (const ProductVariant &v : m_product->variants)
                m_variant->addItem(v.label().isEmpty() ? v.sku : v.label(), v.id);
        }
        // Undoes the selection a combo box makes by itself when its first item is added, so a
        // variant counts only when the user picks it.
        m_variant->setCurrentIndex(-1);
    }
    m_variantField->setVisible(m_product && !m_product->variants.isEmpty());
    offer();
    Q_EMIT changed();
}

// Empty also for a product that has variants while none is picked; validate() does not ask for
// one.
std::optional<QString> StockProductChoice::variantId() const
{
    if (!m_product || m_product->variants.isEmpty() || m_variant->currentIndex() < 0)
        return std::nullopt;
    return m_variant->currentData().toString();
}

bool StockProductChoice::validate()
{
    if (m_product)
        return true;
    m_productField->setError(tr("Select a product"));
    return false;
}

} // namespace tandivo::stock
