/*
 * Shows the line model with open editors and feeds the product pickers. A new product list is
 * first turned into picker rows off the interface thread; when they are ready, each existing
 * picker is bound again and itemsReady is sent. A choice in a picker, or a product made through
 * quick add, goes back to the model by a persistent index. Until new rows arrive, the pickers keep
 * working on the previous rows and their matching products.
 */
#include "features/sales/editor/sales_line_table.h"

#include "features/sales/editor/sales_line_model.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include "core/async.h"
#include "core/off_thread.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace tandivo::sales {

namespace {

// Dynamic properties on the picker that record which product and which row list it was last bound
// to.
constexpr char kBoundId[] = "boundProductId";
constexpr char kBoundList[] = "boundProducts";

// The create row: the new product chosen on the line, named as the picker shows it.
QCoro::Task<std::optional<SearchPickerField::Created>>
createLine(SalesLineTable::QuickAdd quickAdd, std::function<void(const Product *)> choose, QString query)
{
    QCoro::Task<std::optional<Product>> adding = quickAdd(std::move(query));
    std::optional<Product> made = co_await std::move(adding);
    if (!made)
        co_return std::nullopt;
    QString label = made->name;
    // The callback owns its copy of the product, so the pointer handed to choose stays valid
    // whenever the picker calls it.
    co_return SearchPickerField::Created{std::move(label), [choose, p = std::move(*made)] { choose(&p); }};
}

} // namespace

SalesLineTable::SalesLineTable(SalesLineModel *model, QWidget *parent)
    : ui::LineTable(model, QStringLiteral("lineTable"), parent, ui::LineEditing::alwaysOpen), m_model(model)
{
    model->setPickerBinding([this](SearchPickerField &picker, int row) { bindPicker(&picker, row); });
}

void SalesLineTable::setProducts(catalog::ProductList products)
{
    // The same list is not prepared twice. An empty list always goes on, so that itemsReady is
    // sent for it as well.
    if (products.sharesWith(m_products) && !m_products.isEmpty())
        return;
    m_products = std::move(products);
    startDetached(prepareItems(m_products));
}

QCoro::Task<> SalesLineTable::prepareItems(catalog::ProductList products)
{
    // The table may be destroyed during the wait, so self is tested before any member is touched.
    // The number drops overtaken work: if call 1 resumes after call 2 began, it holds 1 against 2
    // and leaves, and m_preparing stays true for call 2.
    QPointer<SalesLineTable> self(this);
    const quint64 number = ++m_prepareNumber;
    m_preparing = true;
    // A local, not a lambda inside the co_await (g++ 12 destroys those captures twice).
    auto makeItems = [rows = m_pickRows, products] { return rows.of(products); };
    std::shared_ptr<const QList<PickItem>> items = co_await runOffThread(std::move(makeItems));
    if (!self || number != m_prepareNumber)
        co_return; // a newer list is on its way
    // Rows and products are replaced together, because a picker's choice is an index into the rows
    // that is looked up in the products.
    m_items = std::move(items);
    m_itemsOf = std::move(products);
    m_preparing = false;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (SearchPickerField *p = pickerAt(row)) {
            // Clearing the key forces a new binding; the key is made from an address and a size,
            // and a new list could happen to give the same one.
            p->setProperty(kBoundList, QVariant());
            bindPicker(p, row);
        }
    }
    Q_EMIT itemsReady();
}

void SalesLineTable::bindPicker(SearchPickerField *picker, int row)
{
    const EditorLine &line = m_model->line(row);
    // The value: the listed product of the line's product's id.
    std::optional<Product> value;
    if (line.product) {
        if (const Product *listed = m_itemsOf.findId(line.product->id))
            value = *listed;
    }
    const QString id = value ? value->id : QString();
    const auto listKey = quintptr(m_items->constData()) ^ quintptr(m_items->size());
    // Binding again with the same product and rows would only repeat the work, so it is skipped.
    if (picker->property(kBoundId).toString() == id && picker->property(kBoundList).isValid() &&
        picker->property(kBoundList).value<quintptr>() == listKey)
        return;
    picker->setProperty(kBoundId, id);
    picker->setProperty(kBoundList, QVariant::fromValue(listKey));

    // A plain row number would go stale: if row 0 is removed, the picker of row 1 must write to
    // row 0. The persistent index follows its row and turns invalid when that row is removed.
    const QPersistentModelIndex at(m_model->index(row, SalesLineModel::productColumn));
    QPointer<SalesLineModel> model(m_model);
    // A pointer, not an optional: g++ 12 warns of an optional product made in a lambda.
    auto choose = [model, at](const Product *p) {
        if (!model || !at.isValid())
            return;
        std::optional<Product> chosen;
        if (p)
            chosen = *p;
        model->choose(at.row(), std::move(chosen));
    };
    SearchPickerField::Callbacks callbacks;
    // Holds the list these rows were made from, so index i still means the same product after
    // m_itemsOf is replaced.
    callbacks.chooseItem = [choose, products = m_itemsOf](qsizetype i) { choose(&products.at(i)); };
    callbacks.chooseNone = [choose] { choose(nullptr); };
    // Without a quick add the picker gets no create callback. The function is copied at binding,
    // so it should be set before the pickers are bound.
    if (m_quickAdd) {
        callbacks.create = [choose, quickAdd = m_quickAdd](
                               QString query) -> QCoro::Task<std::optional<SearchPickerField::Created>> {
            return createLine(quickAdd, choose, std::move(query));
        };
    }
    std::optional<QString> valueLabel;
    if (value)
        valueLabel = value->name;
    picker->setItems(*m_items, std::move(valueLabel), std::move(callbacks));
}

SearchPickerField *SalesLineTable::pickerAt(int row) const
{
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
