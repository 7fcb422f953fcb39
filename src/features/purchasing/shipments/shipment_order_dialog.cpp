/*
 * Edits a list of order lines and sends it as one order. m_lines holds the data, and the row
 * widgets are a view of it whose handlers remember their line by index. Typing and picking write
 * into the line in place, while adding or removing a line rebuilds all rows so that the indexes
 * match again. draft() turns the lines into the form the service takes, and the total, the confirm
 * check and the sending all start from it.
 */
#include "features/purchasing/shipments/shipment_order_dialog.h"

#include "core/format.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/shipment_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/frame_input.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::purchasing {

// Starts with one empty line of quantity 1, so there is a row to fill in at once. The scroll area
// with m_rows has to exist before rebuildRows() runs at the end.
ShipmentOrderDialog::ShipmentOrderDialog(QWidget *parent, AppScope &scope, ActionKey key,
                                         QString shipmentId, catalog::ProductList products,
                                         const QList<Supplier> &suppliers)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("shipmentOrderDialog"),
                               .title = tr("Add supplier order"),
                               .width = ui::DialogWidth::content}),
      m_scope(scope), m_key(std::move(key)), m_shipmentId(std::move(shipmentId)), m_products(std::move(products)),
      m_supplier(new QComboBox(this)),
      m_reference(new ui::FormField(QStringLiteral("orderReference"), tr("Reference (optional)"), this)),
      m_total(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("orderTotal"))), m_lines{Line{}}
{
    m_supplier->setObjectName(QStringLiteral("orderSupplier"));
    for (const Supplier &s : suppliers)
        m_supplier->addItem(s.name, s.id);
    // Without suppliers nothing is selected, and the confirm check refuses the order.
    m_supplier->setCurrentIndex(suppliers.isEmpty() ? -1 : 0);
    body()->addWidget(new ui::FormField(m_supplier, QStringLiteral("orderSupplier"), tr("Supplier"), this));
    body()->addWidget(m_reference);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumSize(640, 220);
    m_rows = new QWidget(scroll);
    auto *rowColumn = new QVBoxLayout(m_rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    // This stretch keeps the rows at the top and stays the last item of the column; rebuildRows()
    // and addRow() both count on it being there.
    rowColumn->addStretch(1);
    scroll->setWidget(m_rows);
    body()->addWidget(scroll, 1);

    QPushButton *addLine =
        ui::button(ui::ButtonRole::text, QStringLiteral("addLine"), tr("Add line"), this, Glyph::add);
    connect(addLine, &QPushButton::clicked, this, [this] {
        m_lines.append(Line{});
        rebuildRows();
        // The new line takes the focus (its product first).
        const QList<QWidget *> rows = m_rows->findChildren<QWidget *>(QStringLiteral("orderLine"));
        if (!rows.isEmpty()) {
            // A widget added to a visible parent is not shown until its layout gets round to it,
            // so the row is shown now, before one of its fields is given the focus.
            rows.last()->show();
            ui::focusFirstField(rows.last());
        }
    });
    body()->addWidget(addLine, 0, Qt::AlignLeft);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    body()->addWidget(divider);
    ui::setEmphasis(m_total, true);
    body()->addWidget(m_total, 0, Qt::AlignRight);

    addDismissButton(QStringLiteral("cancelOrder"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmOrder"), tr("Add order"));
    setConfirmCheck([this] {
        // Unreadable numbers are looked for first because the line no longer tells them apart from
        // blanks: a bad quantity is stored as 0 and a bad cost as none. Without this test such a
        // line could be dropped or sent without its cost unnoticed.
        for (const Line &l : m_lines) {
            if (l.unreadable) {
                showFailure(tr("A quantity or unit cost is not a number."));
                return false;
            }
        }
        if (m_supplier->currentIndex() < 0 || linesToSend(draft()).isEmpty()) {
            showFailure(tr("Pick a supplier and at least one product."));
            return false;
        }
        showFailure(std::nullopt);
        return true;
    });
    setConfirmAction([this] { return send(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
    rebuildRows();
}

void ShipmentOrderDialog::rebuildRows()
{
    auto *column = static_cast<QVBoxLayout *>(m_rows->layout());
    // Stops at one item, the trailing stretch. takeAt() hands the item over to the caller, and
    // deleting a layout item leaves its widget alone, so both are deleted.
    while (column->count() > 1) {
        QLayoutItem *item = column->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_lines.size(); ++i)
        addRow(i);
    showTotal();
}

// Builds the widgets for one line and ties them to it by index. The index holds as long as the
// list keeps its length and order, so a change to either must be followed by rebuildRows().
void ShipmentOrderDialog::addRow(int index)
{
    auto *column = static_cast<QVBoxLayout *>(m_rows->layout());
    auto *row = new QWidget(m_rows);
    row->setObjectName(QStringLiteral("orderLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const Line &line = m_lines[index];

    auto *picker = new SearchPickerField({.objectName = QStringLiteral("lineProduct"),
                                          .hint = tr("Type a product name or code"),
                                          .dense = true},
                                         row);
    auto *qty = new QLineEdit(quantityText(line.quantity), row);
    qty->setObjectName(QStringLiteral("lineQty"));
    qty->setPlaceholderText(tr("Qty"));
    qty->setMaximumWidth(80);
    auto *cost = new QLineEdit(unitCostText(line.unitCost), row);
    cost->setObjectName(QStringLiteral("lineCost"));
    cost->setPlaceholderText(tr("Unit cost"));
    cost->setMaximumWidth(110);
    for (QLineEdit *e : {qty, cost})
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("removeLine"));
    remove->setIcon(icons::icon(Glyph::close, 18));
    remove->setToolTip(tr("Remove line"));
    // The last remaining line cannot be removed, so the form keeps at least one row.
    remove->setEnabled(m_lines.size() > 1);

    offer(picker, index, cost);
    // Reads both fields again on every edit, so the unreadable flag covers the pair. Quantity "12"
    // with a blank cost gives 12 and no cost, which is fine. Quantity "abc" gives 0, marks the
    // field and sets the flag.
    const auto readTyped = [this, index, qty, cost] {
        Line &l = m_lines[index];
        const std::optional<double> q = typedNumber(qty->text());
        const std::optional<double> c = typedNumber(cost->text());
        l.quantity = q.value_or(0);
        l.unitCost = c;
        const bool badQty = !qty->text().trimmed().isEmpty() && !q;
        const bool badCost = !cost->text().trimmed().isEmpty() && !c;
        ui::setInvalid(qty, badQty);
        ui::setInvalid(cost, badCost);
        l.unreadable = badQty || badCost;
        showTotal();
    };
    // textEdited fires for the user's typing and not for setText(). A cost filled in by choose()
    // therefore does not come through here, and choose() has to update the line itself.
    connect(qty, &QLineEdit::textEdited, this, readTyped);
    connect(cost, &QLineEdit::textEdited, this, readTyped);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        if (m_lines.size() <= 1)
            return;
        // The lines after the removed one move up: with three lines, removing index 0 turns 1 into
        // 0 and 2 into 1, so the handlers' remembered indexes have to be renewed.
        m_lines.removeAt(index);
        rebuildRows();
    });
    layout->addWidget(picker, 1);
    layout->addWidget(qty);
    layout->addWidget(cost);
    layout->addWidget(remove);
    // Inserts ahead of the trailing stretch. With two rows present the column counts 3 items, so
    // the new row goes in at 2.
    column->insertWidget(column->count() - 1, row);
}

// Hands the picker its items, the current choice and the callbacks. It runs when a row is built
// and again after a choice, so the picker is given the product the line now holds. The callbacks
// check that the dialog still exists before they use it.
void ShipmentOrderDialog::offer(SearchPickerField *picker, int index, QLineEdit *cost)
{
    QPointer<ShipmentOrderDialog> self(this);
    SearchPickerField::Callbacks callbacks;
    callbacks.chooseItem = [self, picker, index, cost, products = m_products](qsizetype i) {
        if (self)
            self->choose(picker, index, cost, products.at(i));
    };
    callbacks.chooseNone = [self, picker, index, cost] {
        if (self)
            self->choose(picker, index, cost, std::nullopt);
    };
    // Made off the interface thread for a shop's whole catalogue.
    auto make = [products = m_products] {
        QList<PickItem> items;
        items.reserve(products.size());
        // One item per product in the same order, because chooseItem uses the picked position as
        // an index into products. Filtering or sorting here would select the wrong product.
        for (const Product &p : products)
            items.append(PickItem{p.name, p.sku, p.sku});
        return items;
    };
    const std::optional<Product> &chosen = m_lines[index].product;
    picker->setItemsFrom(std::move(make), m_products.size(),
                         chosen ? std::optional<QString>(chosen->name) : std::nullopt, std::move(callbacks));
}

void ShipmentOrderDialog::choose(SearchPickerField *picker, int index, QLineEdit *cost,
                                 std::optional<Product> product)
{
    // The unit cost is also empty when the typed text could not be read, so the condition below
    // looks at the text too: "abc" stays for the user to correct, while a blank field is filled.
    Line &l = m_lines[index];
    // A cleared picker keeps the cost; a typed cost stays; an empty one takes the product's.
    if (product && !l.unitCost && cost->text().trimmed().isEmpty()) {
        l.unitCost = product->costPrice;
        cost->setText(unitCostText(l.unitCost));
        ui::setInvalid(cost, false);
        // The cost is now good, but the quantity may still be bad, so the flag is taken afresh
        // from the mark on the quantity field of the same row.
        l.unreadable =
            ui::isInvalid(picker->parentWidget()->findChild<QLineEdit *>(QStringLiteral("lineQty")));
    }
    // Stored after the cost price has been read from it and before offer(), which takes the chosen
    // name from the line.
    l.product = std::move(product);
    offer(picker, index, cost);
    showTotal();
}

// Copies every line, including those without a product. The confirm check filters its copy with
// linesToSend(), whereas send() passes the lines on as they are.
QList<ShipmentOrderDraftLine> ShipmentOrderDialog::draft() const
{
    QList<ShipmentOrderDraftLine> out;
    for (const Line &l : m_lines) {
        out.append(
            {l.product ? std::optional<QString>(l.product->id) : std::nullopt, l.quantity, l.unitCost});
    }
    return out;
}

void ShipmentOrderDialog::showTotal()
{
    // The currency is read anew each time, so the total follows the settings as they stand at that
    // moment.
    const QString currency = m_scope.settings().settings().currency;
    m_total->setText(tr("Order total: %1").arg(format::money(currency, draftTotal(draft()))));
}

QCoro::Task<> ShipmentOrderDialog::send()
{
    // The members are copied rather than moved, so a failed attempt leaves the dialog complete and
    // a second one sends under the same key. Nothing of the dialog is used after the wait.
    ShipmentOrderDraft order{.shipmentId = m_shipmentId,
                             .supplierId = m_supplier->currentData().toString(),
                             .reference = m_reference->edit()->text(),
                             .lines = draft()};
    ShipmentService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> adding = service.addOrder(std::move(order), m_key);
    co_await std::move(adding);
}

} // namespace tandivo::purchasing
