/*
 * Shows the line model with all editors open and supplies the product pickers with their choices.
 * A picker is bound from the model's line and the product list, and its change handler sends the
 * choice back to the model, whose signal leads to another binding. Two properties on the picker
 * record what it was last bound to, so repeated refreshes cost little.
 */
#include "features/sales/sales_line_table.h"

#include "features/sales/sales_line_model.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace tandivo::sales {

namespace {

constexpr char kBoundId[] = "boundProductId";
constexpr char kBoundList[] = "boundProducts";

} // namespace

SalesLineTable::SalesLineTable(SalesLineModel *model, QWidget *parent)
    : ui::LineTable(model, QStringLiteral("lineTable"), parent, ui::LineEditing::alwaysOpen), m_model(model)
{
    model->setPickerBinding([this](SearchPickerField &picker, int row) { bindPicker(&picker, row); });
}

void SalesLineTable::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (SearchPickerField *p = pickerAt(row)) {
            // Clearing the recorded list forces a full binding, even if the new list has the same
            // address and size as the old one.
            p->setProperty(kBoundList, QVariant());
            bindPicker(p, row);
        }
    }
}

void SalesLineTable::bindPicker(SearchPickerField *picker, int row)
{
    const EditorLine &line = m_model->line(row);
    // The value: the listed product of the line's product's id.
    std::optional<Product> value;
    if (line.product) {
        for (const Product &p : m_products) {
            if (p.id == line.product->id) {
                value = p;
                break;
            }
        }
    }
    // A line whose product is not in the list counts as having no value here, and its id is empty.
    const QString id = value ? value->id : QString();
    // Address and size stand for the list, which avoids comparing products on each refresh. An
    // empty list can give key 0, the same as an unset property reads, hence the isValid() test
    // below.
    const auto listKey = quintptr(m_products.constData()) ^ quintptr(m_products.size());
    if (picker->property(kBoundId).toString() == id && picker->property(kBoundList).isValid() &&
        picker->property(kBoundList).value<quintptr>() == listKey)
        return;
    picker->setProperty(kBoundId, id);
    picker->setProperty(kBoundList, QVariant::fromValue(listKey));

    const QPersistentModelIndex at(m_model->index(row, SalesLineModel::productColumn));
    // The handler stays with the picker, so it checks that both the model and the row still exist.
    QPointer<SalesLineModel> model(m_model);
    PickerHooks<Product> hooks{
        .labelOf = [](const Product &p) { return p.name; },
        .searchTextOf = [](const Product &p) { return p.sku; },
        .subtitleOf = [](const Product &p) { return p.sku; },
        .onChanged =
            [model, at](std::optional<Product> p) {
                if (model && at.isValid())
                    model->choose(at.row(), std::move(p));
            },
        .onCreate = {},
    };
    // Read at binding time: a function set later reaches a picker at its next full binding.
    if (m_quickAdd)
        hooks.onCreate = m_quickAdd;
    picker->setOptions<Product>(m_products, std::move(value), std::move(hooks));
}

SearchPickerField *SalesLineTable::pickerAt(int row) const
{
    // Gives null when the cell has no editor or one of another type.
    return qobject_cast<SearchPickerField *>(editorAt(row, SalesLineModel::productColumn));
}

QLineEdit *SalesLineTable::fieldAt(int row, int column) const
{
    return qobject_cast<QLineEdit *>(editorAt(row, column));
}

QToolButton *SalesLineTable::removeAt(int row) const
{
    return qobject_cast<QToolButton *>(editorAt(row, SalesLineModel::removeColumn));
}

} // namespace tandivo::sales
