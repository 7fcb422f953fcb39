#pragma once

// The editor's line table: the line model shown by the kit's line table with
// every editor open, so a row reads as a row of fields: the product picker
// (with "Add \"…\" as a new product"), Qty, Price, Disc.% and Tax% as typed,
// the line's amount, and the remove button (disabled for the last line).
// The table is as high as its rows; the page around it scrolls.
//
//     auto *table = new SalesLineTable(model, this);
//     table->setProducts(products);
//     table->setQuickAdd([this](QString name) { return quickAdd(std::move(name)); });

#include "data/models/product.h"
#include "shared/ui/line_table.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <functional>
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
    const QList<Product> &products() const { return m_products; }
    // The products the pickers offer.
    void setProducts(QList<Product> products);
    // What the create row runs: the new product, or none when cancelled.
    void setQuickAdd(QuickAdd quickAdd) { m_quickAdd = std::move(quickAdd); }

    // The row's editors (tests drive them as a user would).
    SearchPickerField *pickerAt(int row) const;
    QLineEdit *fieldAt(int row, int column) const;
    QToolButton *removeAt(int row) const;

    // Gives the picker its options and the line's product as its value.
    void bindPicker(SearchPickerField *picker, int row);

private:
    SalesLineModel *m_model;
    QList<Product> m_products;
    QuickAdd m_quickAdd;
};

} // namespace tandivo::sales
