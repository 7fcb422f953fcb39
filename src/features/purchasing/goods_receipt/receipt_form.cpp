/*
 * Keeps the entered receipt and redraws everything that depends on it. The state is split: m_head
 * has the supplier, branch, currency and payment terms, m_model has the lines, and the reference
 * stays in its field; receipt() joins them into one value. refresh() passes the currency, rate and
 * carriage to the model, then shows the money fields and totals from a new receipt(). Suppliers,
 * branches and products come in through setLists(), setProducts() and takeCatalogue(). The dialog
 * coroutines check after each wait that the form still exists before touching it.
 */
#include "features/purchasing/goods_receipt/receipt_form.h"

#include "features/purchasing/goods_receipt/line_transport_dialog.h"
#include "features/purchasing/goods_receipt/reprice_dialog.h"
#include "features/purchasing/suppliers/quick_supplier_dialog.h"
#include "features/purchasing/suppliers/supplier_dialog.h"

#include "core/format.h"
#include "core/off_thread.h"
#include "services/catalog/catalog_provider.h"
#include "services/purchasing/repricing.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/line_table.h"
#include "shared/ui/money_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tandivo::purchasing {

ReceiptForm::ReceiptForm(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_model(new ReceiptLineModel(this))
{
    setObjectName(QStringLiteral("receiptForm"));
    // The lines live in the model alone; receipt() copies them in when a whole receipt is wanted.
    m_head.lines.clear();
    const auto [card, foot] = buildFrame();
    buildModes(card);
    buildHeader(card);
    buildLines(card);
    buildPayment(card);
    buildCarriage(card);
    buildTotals(card);
    layOut(card, foot);

    // Any edit of the lines comes back through refresh(), so the totals need no update of their
    // own where lines are changed.
    connect(m_model, &ui::LineTableModel::linesChanged, this, &ReceiptForm::refresh);
    // A pull or a save changes products or stock: the pickers' rows follow.
    connect(&m_scope.shared<catalog::CatalogProvider>(), &catalog::CatalogProvider::changed, this,
            &ReceiptForm::takeCatalogue);
    // A new business currency can turn a home receipt into a foreign one or back, so the currency
    // field is redrawn and the figures worked out again.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, [this] {
        m_head.businessCurrency = m_scope.settings().settings().currency;
        m_currency->redraw();
        refresh();
    });
    bindSupplierPicker();
    refresh();
    // Leaving the screen with a delivery half entered asks first.
    QPointer<ReceiptForm> self(this);
    // The guard's callbacks hold the form by QPointer: once the form is gone the first one answers
    // that nothing is entered.
    new ui::LeaveGuard(
        this, [self] { return self && self->holdsEntries(); },
        [self]() -> QCoro::Task<bool> { return ui::confirm(self, ui::Form::leaveQuestion()); });
}

ReceiptForm::~ReceiptForm()
{
    // The fields go after this part of the form; what they say meanwhile
    // (a cleared text) must not reach it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // The line pickers go first, so that the form holds the last copy of the
    // rows and lets it go off the interface thread.
    delete m_table;
    // Only long lists are worth handing to another thread; shorter ones are freed here with the
    // other members.
    if (m_items.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_items, {}));
    // After a pull the form may hold the last copy of the old catalogue.
    if (m_itemsOf.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_itemsOf, {}));
    if (m_products.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_products, {}));
}

bool ReceiptForm::holdsEntries() const
{
    // Spaces alone do not count as an entry. Neither does a chosen supplier or branch, nor a line
    // with only a quantity: a line counts once it has a product, a cost or a selling price.
    if (!m_reference->edit()->text().trimmed().isEmpty() || !m_carriage->text().trimmed().isEmpty() ||
        !m_amount->text().trimmed().isEmpty())
        return true;
    return std::any_of(m_model->lines().cbegin(), m_model->lines().cend(),
                       [](const ReceiptLine &l) { return l.product || l.unitCost || l.sellPrice; });
}

void ReceiptForm::setLists(QList<Supplier> suppliers, QList<Branch> branches,
                           std::optional<QString> firstBranch)
{
    m_suppliers = std::move(suppliers);
    m_branches = std::move(branches);
    // The first branch is only a default: when the lists are loaded again, a branch already chosen
    // stays.
    if (!m_head.branchId)
        m_head.branchId = std::move(firstBranch);
    m_branch->clear();
    for (const Branch &b : m_branches)
        m_branch->addItem(b.name, b.id);
    // With no branch chosen, or one that is not in the new list, the index is -1 and the box shows
    // no choice.
    m_branch->setCurrentIndex(m_head.branchId ? m_branch->findData(*m_head.branchId) : -1);
    bindSupplierPicker();
    refreshPickerItems();
    refresh();
}

void ReceiptForm::setProducts(catalog::ProductList products)
{
    // From here on takeCatalogue() may act on the catalogue's own changes.
    m_productsGiven = true;
    // The same shared list needs no new rows, unless none have been made yet.
    if (products.sharesWith(m_products) && !m_items.isEmpty())
        return;
    // The old list is kept until the rows have been made again, so that a long one can then be
    // freed off the interface thread instead of in the assignment.
    catalog::ProductList old = std::exchange(m_products, std::move(products));
    refreshPickerItems();
    if (old.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::move(old));
}

void ReceiptForm::takeCatalogue()
{
    const catalog::CatalogProvider &catalogue = m_scope.shared<catalog::CatalogProvider>();
    // Before the screen's first load, and while a load runs, the screen hands the products over itself.
    if (!m_productsGiven || catalogue.loading())
        return;
    catalog::ProductList old = std::exchange(m_products, catalogue.products());
    // The same products with other stock figures are made into rows again too.
    m_model->setOnHand([this](const QString &id) { return onHand(id); });
    refreshPickerItems();
    if (old.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::move(old));
}

void ReceiptForm::chooseSupplier(std::optional<Supplier> supplier)
{
    if (supplier) {
        const bool known = std::any_of(m_suppliers.cbegin(), m_suppliers.cend(),
                                       [&](const Supplier &s) { return s.id == supplier->id; });
        // A supplier made elsewhere may not be in the list yet. It is added before
        // isCashSupplier() and the picker look it up by id.
        if (!known)
            m_suppliers.append(*supplier);
        m_head.supplierId = supplier->id;
    } else {
        m_head.supplierId.reset();
    }
    // Each choice of supplier sets this again from the cash rule, so a tick the user made for the
    // previous supplier does not carry over.
    m_head.paidInFull = isCashSupplier(m_suppliers, m_head.supplierId);
    // Without the blocker, setting the box from code would signal as if the user had ticked it.
    const QSignalBlocker quiet(m_paidInFull);
    m_paidInFull->setChecked(m_head.paidInFull);
    bindSupplierPicker();
    refresh();
}

void ReceiptForm::chooseBranch(const QString &branchId)
{
    // The branch is set first because onHand() reads it: the model and the picker rows below must
    // get the new branch's figures.
    m_head.branchId = branchId;
    m_model->setOnHand([this](const QString &id) { return onHand(id); });
    refreshPickerItems();
}

void ReceiptForm::setCurrency(QString code, double rate)
{
    // The head is set before the field, so anything the field signals already finds the new
    // currency and rate.
    m_head.currency = code;
    m_head.fxRate = rate;
    m_currency->setValue(std::move(code), rate);
    refresh();
}

double ReceiptForm::onHand(const QString &productId) const
{
    // No branch chosen and no figure known for the product both read as 0.
    if (!m_head.branchId)
        return 0;
    return m_scope.shared<catalog::CatalogProvider>().onHand(productId, *m_head.branchId).value_or(0);
}

GoodsReceipt ReceiptForm::receipt() const
{
    // A copy is filled in, so callers can keep or change the result without touching the form.
    // What the head does not hold up to date is read at this moment: business currency, reference,
    // lines and deposit.
    GoodsReceipt r = m_head;
    r.businessCurrency = m_scope.settings().settings().currency;
    r.reference = m_reference->edit()->text();
    r.lines = m_model->lines();
    // What the delivery's bill will take of the order's deposit.
    r.deposit = m_orderPanel->deposit();
    return r;
}

void ReceiptForm::refresh()
{
    m_head.businessCurrency = m_scope.settings().settings().currency;
    {
        // First: costs that came with their products follow a new rate, and
        // the figures below are read from the lines after that.
        const GoodsReceipt terms = receipt();
        // A home receipt is given a rate of 1 whatever the head holds, so a rate left over from a
        // foreign currency cannot change its costs.
        m_model->setReceiptTerms(terms.receiptCurrency(), terms.isForeign() ? terms.fxRate : 1,
                                 terms.carriage);
    }
    // Taken again on purpose: the call above may have changed line costs, and the first copy would
    // still show the old ones.
    const GoodsReceipt r = receipt();
    showMoneyFields(r);
    showTotals(r);
}

void ReceiptForm::showMoneyFields(const GoodsReceipt &r)
{
    const bool shipments = m_scope.settings().settings().shipmentsEnabled;
    const QString code = r.receiptCurrency();
    const bool cash = isCashSupplier(m_suppliers, m_head.supplierId);
    // A cash supplier gets its own row in place of the paid in full tick, so only one of the two
    // is ever shown.
    m_cashRow->setVisible(cash);
    m_paidInFullRow->setVisible(!cash);
    m_amountField->setVisible(!r.paidInFull);
    m_amountField->setLabel(tr("Amount paid now (%1)").arg(code));
    m_carriageField->setVisible(!shipments);
    m_carriageField->setLabel(tr("Transport / carriage (%1)").arg(code));
    const bool anyFixed = std::any_of(r.lines.cbegin(), r.lines.cend(),
                                      [](const ReceiptLine &l) { return l.shippingCost.has_value(); });
    // The note shows when there is carriage to share out or a line has its own transport cost,
    // even one of 0.
    m_carriageNote->setVisible(!shipments && (r.carriage > 0 || anyFixed));
}

void ReceiptForm::showTotals(const GoodsReceipt &r)
{
    const QString code = r.receiptCurrency();
    m_units->setText(tr("Adding %1 unit(s)").arg(shortNumber(r.totalUnits())));
    m_total->setText(tr("Total: %1").arg(format::money(code, r.total())));
    const QString business = m_scope.settings().settings().currency;
    // A foreign total of 100 at a rate of 1.5 is also shown as 150 in the business currency.
    // Without a rate above 0 that line is left out.
    ui::showText(m_inBase, r.isForeign() && r.fxRate > 0
                               ? std::optional<QString>(u"= " + format::money(business, r.total() * r.fxRate))
                               : std::nullopt);
    ui::showText(m_deposit, r.depositApplied() > 0
                                ? std::optional<QString>(
                                      tr("Deposit applied: %1").arg(format::money(code, r.depositApplied())))
                                : std::nullopt);
    // Paid in full hides what is owing, whatever amount is still typed in the hidden field.
    ui::showText(m_owing, !r.paidInFull && isOwing(r.owing())
                              ? std::optional<QString>(tr("Owing: %1").arg(format::money(code, r.owing())))
                              : std::nullopt);
}

QCoro::Task<> ReceiptForm::repriceLine(int row)
{
    QPointer<ReceiptForm> self(this);
    if (row < 0 || row >= m_model->lineCount())
        co_return;
    const ReceiptLine line = m_model->line(row);
    if (!line.product)
        co_return;
    const GoodsReceipt r = receipt();
    const QList<double> landed = r.landedUnitCosts();
    // The landed cost comes first, as it includes carriage; failing that the cost typed on the
    // line, then the product's recorded cost price.
    const double cost =
        row < landed.size() ? landed.at(row) : line.unitCost.value_or(line.product->costPrice);
    // Cost and tier prices are in the business currency; a foreign landed cost is converted first.
    Repricing offer =
        repricing(*line.product, m_tiers, landedInBase(cost, r.isForeign(), r.fxRate), line.tierPrices);
    if (offer.tiers.isEmpty()) {
        showErrorSnackBar(this, tr("%1 has no other price tiers - only its selling price.")
                                    .arg(format::isolated(line.product->name)));
        co_return;
    }
    // Lines can come and go while the dialog is open. The persistent index follows its line, so
    // row 3 becomes row 2 if a line above is removed, and it turns invalid if the line itself
    // goes.
    const QPersistentModelIndex at(m_model->index(row, 0));
    auto *dialog =
        new RepriceDialog(this, line.product->name, std::move(offer), m_scope.settings().settings().currency);
    std::function<QList<std::pair<QString, double>>(const RepriceDialog &)> answerOf = &RepriceDialog::chosen;
    std::optional<QList<std::pair<QString, double>>> chosen =
        co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !chosen || !at.isValid())
        co_return;
    m_model->setTierPrices(at.row(), std::move(*chosen));
}

QCoro::Task<std::optional<Supplier>> ReceiptForm::quickAdd(QString typed)
{
    QPointer<ReceiptForm> self(this);
    QCoro::Task<std::optional<Supplier>> asking = askQuickSupplier(this, m_scope, std::move(typed));
    std::optional<Supplier> made = co_await std::move(asking);
    // Either the form has gone or no supplier was made; in both cases the list stays as it was and
    // nothing is signalled.
    if (!self || !made)
        co_return std::nullopt;
    // The wait gives other code time to add the same supplier, so the list is checked again to
    // keep one entry per id.
    if (std::none_of(m_suppliers.cbegin(), m_suppliers.cend(),
                     [&](const Supplier &s) { return s.id == made->id; }))
        m_suppliers.append(*made);
    Q_EMIT supplierAdded(*made);
    // The new supplier is only handed back here, not chosen; addFullSupplier() below does choose
    // the one it makes.
    co_return made;
}

QCoro::Task<> ReceiptForm::addFullSupplier()
{
    QPointer<ReceiptForm> self(this);
    QCoro::Task<std::optional<Supplier>> asking = askSupplier(this, m_scope, std::nullopt);
    std::optional<Supplier> made = co_await std::move(asking);
    if (!self || !made)
        co_return;
    // The list is brought up to date before chooseSupplier() runs, which then finds the supplier
    // by id and does not add it a second time.
    m_suppliers = withSaved(m_suppliers, *made);
    Q_EMIT supplierAdded(*made);
    chooseSupplier(made);
}

QCoro::Task<> ReceiptForm::editTransport(int row)
{
    QPointer<ReceiptForm> self(this);
    if (row < 0 || row >= m_model->lineCount())
        co_return;
    // As in repriceLine(), the line is followed through the wait by a persistent index, not by its
    // row number.
    const QPersistentModelIndex at(m_model->index(row, 0));
    const GoodsReceipt r = receipt();
    QCoro::Task<std::optional<TransportAnswer>> asking =
        askLineTransport(this, m_model->line(row), r.receiptCurrency());
    const std::optional<TransportAnswer> answer = co_await std::move(asking);
    if (!self || !answer || !at.isValid())
        co_return;
    // Reached only with an answer: closing the dialog without one leaves the line's transport as
    // it was.
    m_model->setTransport(at.row(), answer->amount);
}

} // namespace tandivo::purchasing
