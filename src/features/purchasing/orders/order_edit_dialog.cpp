/*
 * Edits an open order on a working copy: the chosen supplier in m_supplier and the lines in
 * m_items, with quantities and costs held as typed text. Adding or removing a line changes m_items
 * and rebuilds the rows, while typing in a row changes just its text and refreshes the total.
 * Reference and transport stay in their fields until edited gathers them with the rest into one
 * value, which both the check and the save use. The order in m_order is not changed, and m_saved
 * turns true once the service has accepted the edit.
 */
#include "features/purchasing/orders/order_edit_dialog.h"

#include "core/format.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::purchasing {

// m_items is worked out from m_order, so m_order has to stay declared before it in the class. The
// title reads the order parameter before it is moved, as the base class is initialised first.
OrderEditDialog::OrderEditDialog(QWidget *parent, AppScope &scope, PurchaseOrder order, catalog::ProductList products,
                                 QList<Supplier> suppliers)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("orderEditDialog"),
                               .title = tr("Edit %1").arg(order.purchaseNo),
                               .width = ui::DialogWidth::content}),
      m_scope(scope), m_order(std::move(order)), m_products(std::move(products)), m_suppliers(std::move(suppliers)),
      m_items(editItemsOf(m_order)), m_supplierPicker(new SearchPickerField(this)),
      m_reference(new ui::FormField(QStringLiteral("editReference"), tr("Reference"), this)),
      m_transport(new ui::FormField(QStringLiteral("editTransport"), tr("Transport"), this)),
      m_itemColumn(new QVBoxLayout), m_addItem(new SearchPickerField(this)), m_total(nullptr), m_save(nullptr)
{
    setMinimumWidth(560);
    body()->addWidget(ui::wrappedLabel(
        tr("Nothing on this order has arrived, so all of it can still be put right. It keeps its number."),
        ui::TextRole::helper, this));
    // The supplier is looked up by id in the list given. If the order has none, or its supplier is
    // not in the list, m_supplier stays empty and saving is disabled until one is chosen.
    for (const Supplier &s : m_suppliers)
        if (m_order.supplierId && s.id == *m_order.supplierId) {
            m_supplier = s;
            break;
        }
    m_supplierPicker->setObjectName(QStringLiteral("editSupplier"));
    m_supplierPicker->setLabelText(tr("Supplier"));
    m_supplierPicker->setHint(tr("Supplier"));
    body()->addWidget(m_supplierPicker);
    m_reference->edit()->setText(m_order.reference.value_or(QString()));
    // No transport cost shows as an empty field rather than 0.00; a cost of 12.5 shows as 12.50.
    m_transport->edit()->setText(m_order.shippingCost > 0 ? QString::number(m_order.shippingCost, 'f', 2) : QString());
    m_transport->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(ui::sideBySide({m_reference, m_transport}));
    body()->addWidget(ui::label(tr("Items"), ui::TextRole::label, this));
    body()->addLayout(m_itemColumn);

    m_addItem->setObjectName(QStringLiteral("addItem"));
    m_addItem->setLabelText(tr("Add an item"));
    m_addItem->setHint(tr("Add another item"));
    QPointer<OrderEditDialog> self(this);
    SearchPickerField::Callbacks callbacks;
    // The index is a position in the product list, so this callback and the item builder below
    // each hold the same list. The builder must give one entry for each product, in the same
    // order, or the wrong product would be added.
    callbacks.chooseItem = [self, products = m_products](qsizetype i) {
        if (self)
            self->addItem(products.at(i));
    };
    callbacks.chooseNone = [] {};
    auto make = [products = m_products] {
        QList<PickItem> items;
        items.reserve(products.size());
        for (const Product &p : products)
            items.append(PickItem{p.name, p.sku, QString()});
        return items;
    };
    m_addItem->setItemsFrom(std::move(make), m_products.size(), std::nullopt, std::move(callbacks));
    body()->addWidget(m_addItem);

    m_total = ui::label(QString(), ui::TextRole::body, this, QStringLiteral("editTotal"));
    ui::setEmphasis(m_total, true);
    body()->addWidget(m_total);
    body()->addWidget(ui::label(tr("Transport is not part of what the supplier is owed."), ui::TextRole::helper, this));

    addDismissButton(QStringLiteral("leaveIt"), tr("Leave it"));
    m_save = addConfirmButton(QStringLiteral("saveOrder"), tr("Save order"));
    // Unreadable numbers are reported first, because a line whose quantity cannot be read could
    // otherwise be taken for a missing one. The last test needs no message: refresh already keeps
    // the button disabled while there is no supplier.
    setConfirmCheck([this] {
        if (const std::optional<QString> problem = unreadableEditField(m_transport->edit()->text(), m_items)) {
            showFailure(*problem);
            return false;
        }
        if (!sendsLines(edited())) {
            showFailure(tr("An order needs at least one item with a quantity. Nothing was changed."));
            return false;
        }
        return m_supplier.has_value();
    });
    setConfirmAction([this] { return save(); }, ui::OnFailure::snackBar());
    // These two come last because both end in refresh, which needs the total label and the save
    // button to fill in the first state.
    bindSupplier();
    rebuildItems();
}

// Hands the picker the full list again together with the current choice, so it shows m_supplier
// even when the change came from a call to chooseSupplier and not from the picker.
void OrderEditDialog::bindSupplier()
{
    QPointer<OrderEditDialog> self(this);
    PickerHooks<Supplier> hooks;
    hooks.labelOf = [](const Supplier &s) { return s.name; };
    // Lets a supplier be found by contact person or phone as well; a missing value counts as empty
    // text.
    hooks.searchTextOf = [](const Supplier &s) -> QString {
        return s.contactPerson.value_or(QString()) + u' ' + s.phone.value_or(QString());
    };
    hooks.onChanged = [self](std::optional<Supplier> s) {
        // The picker's callback may outlive the dialog, so it goes through a guarded pointer.
        if (self)
            self->chooseSupplier(std::move(s));
    };
    m_supplierPicker->setOptions<Supplier>(m_suppliers, m_supplier, std::move(hooks));
    refresh();
}

void OrderEditDialog::chooseSupplier(std::optional<Supplier> supplier)
{
    m_supplier = std::move(supplier);
    bindSupplier();
}

// Appends a new line even if the product is already on the order; lines are not merged.
void OrderEditDialog::addItem(const Product &product)
{
    EditItem item = editItemFor(product);
    // The cost price is in the business currency; the order's costs are in its own.
    const QString business = m_scope.settings().settings().currency;
    if (m_order.isForeign(business)) {
        const std::optional<double> cost = m_order.fromBusiness(product.costPrice, business);
        // When no rate is available, or the result is not above zero, the cost is left blank for
        // the user to type, instead of showing a business-currency figure as if it were in the
        // order's currency. A converted cost of 3.456 is entered as 3.46.
        item.costText = cost && *cost > 0 ? QString::number(*cost, 'f', 2) : QString();
    }
    m_items.append(std::move(item));
    rebuildItems();
}

void OrderEditDialog::removeItem(int index)
{
    // The last line cannot be removed, whether the call comes from a row's button or from other
    // code.
    if (index < 0 || index >= m_items.size() || m_items.size() <= 1)
        return;
    m_items.removeAt(index);
    rebuildItems();
}

// Keeps the text exactly as typed, even when it is no number yet; the confirm check deals with
// that. The rows are not rebuilt here, so the field keeps its focus and cursor while the user
// types.
void OrderEditDialog::setQuantity(int index, const QString &text)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].quantityText = text;
    refresh();
}

void OrderEditDialog::setCost(int index, const QString &text)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].costText = text;
    refresh();
}

void OrderEditDialog::rebuildItems()
{
    while (QLayoutItem *item = m_itemColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("editItem"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        QLabel *name = ui::label(m_items[i].name, ui::TextRole::body, row);
        // A product name holding characters that look like markup is shown as written.
        name->setTextFormat(Qt::PlainText);
        auto *qty = new QLineEdit(m_items[i].quantityText, row);
        qty->setObjectName(QStringLiteral("editQty"));
        qty->setPlaceholderText(tr("Qty"));
        qty->setAlignment(Qt::AlignRight);
        qty->setMaximumWidth(90);
        auto *cost = new QLineEdit(m_items[i].costText, row);
        cost->setObjectName(QStringLiteral("editCost"));
        cost->setPlaceholderText(tr("Unit cost"));
        cost->setAlignment(Qt::AlignRight);
        cost->setMaximumWidth(110);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeItem"));
        remove->setIcon(icons::icon(Glyph::deleteOutline, 20, ui::contentColor(ui::ButtonRole::text)));
        const bool only = m_items.size() == 1;
        remove->setEnabled(!only);
        remove->setToolTip(only ? tr("An order needs at least one item") : tr("Remove"));
        // Connected after the fields have their starting text, so building a row does not call
        // back into setQuantity or setCost.
        connect(qty, &QLineEdit::textChanged, this, [this, i](const QString &t) { setQuantity(i, t); });
        connect(cost, &QLineEdit::textChanged, this, [this, i](const QString &t) { setCost(i, t); });
        connect(remove, &QToolButton::clicked, this, [this, i] { removeItem(i); });
        rl->addWidget(name, 1);
        rl->addWidget(qty);
        rl->addWidget(cost);
        rl->addWidget(remove);
        m_itemColumn->addWidget(row);
    }
    refresh();
}

void OrderEditDialog::refresh()
{
    // Both are null until the constructor has made them, so a call before that does nothing.
    if (!m_total || !m_save)
        return;
    m_total->setText(tr("Order total %1").arg(format::money(m_order.currencyCode(m_scope.settings().settings().currency), editTotal(m_items))));
    m_save->setEnabled(m_supplier.has_value());
}

// Without a supplier the id is an empty string. The check may build such a value to look at the
// lines, but it then refuses to confirm, so it is not sent from there.
OrderEdit OrderEditDialog::edited() const
{
    return OrderEdit{.supplierId = m_supplier ? m_supplier->id : QString(),
                     .reference = m_reference->edit()->text(),
                     .transportText = m_transport->edit()->text(),
                     .items = m_items};
}

QCoro::Task<> OrderEditDialog::save()
{
    QPointer<OrderEditDialog> self(this);
    PurchaseOrderService orders(m_scope.api(), m_scope.syncEngine());
    // The edit is gathered before the wait starts, so changes made in the fields while it is being
    // sent are not part of it.
    QCoro::Task<> saving = orders.edit(m_order.id, edited());
    co_await std::move(saving);
    // The dialog may be gone by now, hence the test. If the service throws, this line is not
    // reached and saved stays false.
    if (self)
        m_saved = true;
}

} // namespace tandivo::purchasing
