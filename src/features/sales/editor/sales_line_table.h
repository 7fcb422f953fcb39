#pragma once

// The editor's line table: the line model shown by the kit's line table with
// every editor open, so a row reads as a row of fields: the product picker
// (with "Add \"…\" as a new product"), Qty, Price, Disc.% and Tax% as typed,
// the line's amount, and the remove button (disabled for the last line).
// The table is as high as its rows; the page around it scrolls.
//
//     auto *table = new SalesLineTable(model, this);
//     table->setProducts(catalogue.products());
//     table->setQuickAdd([this](QString name) { return quickAdd(std::move(name)); });

#include "features/sales/editor/product_pick_items.h"

#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "shared/pickers/pick_rows.h"
#include "shared/ui/line_table.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QToolButton;

namespace tandivo {
class SearchPickerField;
}

namespace tandivo::sales {

class SalesLineModel;

class SalesLineTable : public ui::LineTable
{
    Q_OBJECT
public:
    using QuickAdd = std::function<QCoro::Task<std::optional<Product>>(QString)>;

    SalesLineTable(SalesLineModel *model, QWidget *parent = nullptr);

    SalesLineModel *lines() const { return m_model; }
    // The products the pickers offer; products() has them at once, the
    // pickers once their rows were made off the interface thread (a
    // catalogue's worth of rows took a frame's time and more).
    const catalog::ProductList &products() const { return m_products; }
    void setProducts(catalog::ProductList products);
    // Where the pickers' rows are kept between editors (the scope's; a
    // table of its own keeps them for itself alone). Set before setProducts().
    void setPickRows(ProductPickRows rows) { m_pickRows = std::move(rows); }
    // True while the pickers' rows are being made.
    bool preparing() const { return m_preparing; }
    // What the create row runs: the new product, or none when cancelled.
    void setQuickAdd(QuickAdd quickAdd) { m_quickAdd = std::move(quickAdd); }

    // The row's editors (tests drive them as a user would).
    SearchPickerField *pickerAt(int row) const;
    QLineEdit *fieldAt(int row, int column) const;
    QToolButton *removeAt(int row) const;

    // Gives the picker its options and the line's product as its value.
    void bindPicker(SearchPickerField *picker, int row);

Q_SIGNALS:
    // The pickers offer the products last set.
    void itemsReady();

private:
    QCoro::Task<> prepareItems(catalog::ProductList products);

    SalesLineModel *m_model;
    ProductPickRows m_pickRows;
    catalog::ProductList m_products;
    // The pickers' rows of m_products, shared by every picker.
    std::shared_ptr<const QList<PickItem>> m_items = std::make_shared<const QList<PickItem>>();
    catalog::ProductList m_itemsOf;
    quint64 m_prepareNumber = 0;
    bool m_preparing = false;
    QuickAdd m_quickAdd;
};

} // namespace tandivo::sales
