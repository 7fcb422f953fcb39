#include "features/purchasing/goods_receipt/receipt_form.h"

#include "features/purchasing/goods_receipt/receipt_pick_items.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/line_table.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <utility>

namespace tandivo::purchasing {

namespace {

constexpr char kPickerBoundId[] = "boundProductId";
constexpr char kPickerBoundList[] = "boundItems";

} // namespace

void ReceiptForm::bindSupplierPicker()
{
    std::optional<Supplier> value;
    for (const Supplier &s : m_suppliers) {
        if (m_head.supplierId && s.id == *m_head.supplierId)
            value = s;
    }
    PickerHooks<Supplier> hooks;
    hooks.labelOf = [](const Supplier &s) { return s.name; };
    hooks.searchTextOf = [](const Supplier &s) {
        return QStringList{s.contactPerson.value_or(QString()), s.phone.value_or(QString()),
                           s.email.value_or(QString())}
            .join(u' ');
    };
    hooks.subtitleOf = [](const Supplier &s) {
        if (s.contactPerson && !s.contactPerson->isEmpty())
            return *s.contactPerson;
        return s.phone.value_or(QString());
    };
    QPointer<ReceiptForm> self(this);
    hooks.onChanged = [self](std::optional<Supplier> s) {
        if (self)
            self->chooseSupplier(std::move(s));
    };
    hooks.onCreate = [self](QString typed) -> QCoro::Task<std::optional<Supplier>> {
        if (!self)
            return []() -> QCoro::Task<std::optional<Supplier>> { co_return std::nullopt; }();
        return self->quickAdd(std::move(typed));
    };
    m_supplierPicker->setOptions<Supplier>(m_suppliers, std::move(value), std::move(hooks));
}

void ReceiptForm::refreshPickerItems()
{
    const quint64 number = ++m_prepareNumber;
    if (m_products.isEmpty()) {
        // Nothing to offer yet (the lists came before the catalogue).
        m_preparing = false;
        catalog::ProductList old = std::exchange(m_itemsOf, {});
        takePickerItems({});
        if (old.size() >= SearchPickerField::offThreadItems)
            releaseOffThread(std::move(old));
        return;
    }
    startDetached(preparePickerItems(m_products, m_head.branchId.value_or(QString()), number));
}

QCoro::Task<> ReceiptForm::preparePickerItems(catalog::ProductList products, QString branchId, quint64 number)
{
    QPointer<ReceiptForm> self(this);
    m_preparing = true;
    // The first rows: an Enter typed meanwhile (a scanner's) waits for them.
    if (m_items.isEmpty()) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (auto *p = qobject_cast<SearchPickerField *>(
                    m_table->editorAt(row, ReceiptLineModel::productColumn)))
                p->awaitItems();
        }
    }
    // Off the interface thread, over snapshots: the catalogue may change meanwhile.
    catalog::StockLevels levels = m_scope.shared<catalog::CatalogProvider>().stockLevels();
    auto makeItems = [products, levels = std::move(levels), branchId] {
        return receiptPickItems(products, levels, branchId);
    };
    QList<PickItem> items;
    try {
        items = co_await runOffThread(std::move(makeItems));
    } catch (const std::exception &e) {
        // No rows (out of memory): the pickers search nothing rather than
        // keep an Enter waiting for rows that will not come.
        qWarning().noquote() << QStringLiteral("receipt picker rows not made: ") +
                                    QString::fromUtf8(e.what());
        if (self && number == m_prepareNumber) {
            m_preparing = false;
            takePickerItems(m_items);
        }
        co_return;
    }
    if (!self || number != m_prepareNumber) {
        // Overtaken or closed: a whole catalogue of rows is let go off the interface thread too,
        // and the products, which may be the last copy of a catalogue replaced meanwhile.
        if (items.size() >= SearchPickerField::offThreadItems)
            releaseOffThread(std::move(items));
        if (products.size() >= SearchPickerField::offThreadItems)
            releaseOffThread(std::move(products));
        co_return;
    }
    // The old products stay until no picker's choice indexes them any more.
    catalog::ProductList old = std::exchange(m_itemsOf, std::move(products));
    m_preparing = false;
    takePickerItems(std::move(items));
    if (old.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::move(old));
}

void ReceiptForm::takePickerItems(QList<PickItem> items)
{
    QList<PickItem> old = std::exchange(m_items, std::move(items));
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (auto *p =
                qobject_cast<SearchPickerField *>(m_table->editorAt(row, ReceiptLineModel::productColumn))) {
            p->setProperty(kPickerBoundList, QVariant());
            bindPicker(*p, row);
        }
    }
    // The pickers hold the new rows now: freeing the old ones would hold the
    // interface thread for tens of milliseconds at shop scale.
    if (old.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::move(old));
}

void ReceiptForm::bindPicker(SearchPickerField &picker, int row)
{
    const ReceiptLine &line = m_model->line(row);
    const QString id = line.product ? line.product->id : QString();
    const auto listKey = quintptr(m_items.constData()) ^ quintptr(m_items.size());
    if (picker.property(kPickerBoundId).toString() == id && picker.property(kPickerBoundList).isValid() &&
        picker.property(kPickerBoundList).value<quintptr>() == listKey)
        return;
    picker.setProperty(kPickerBoundId, id);
    picker.setProperty(kPickerBoundList, QVariant::fromValue(listKey));
    const QPersistentModelIndex at(m_model->index(row, ReceiptLineModel::productColumn));
    QPointer<ReceiptLineModel> model(m_model);
    SearchPickerField::Callbacks callbacks;
    callbacks.chooseItem = [model, at, products = m_itemsOf](qsizetype i) {
        if (model && at.isValid())
            model->choose(at.row(), products.at(i));
    };
    callbacks.chooseNone = [model, at] {
        if (model && at.isValid())
            model->choose(at.row(), std::nullopt);
    };
    std::optional<QString> label;
    if (line.product)
        label = line.product->name;
    picker.setItems(m_items, std::move(label), std::move(callbacks));
    if (m_preparing && m_items.isEmpty())
        picker.awaitItems();
}

} // namespace tandivo::purchasing
