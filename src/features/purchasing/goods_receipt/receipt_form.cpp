#include "features/purchasing/goods_receipt/receipt_form.h"

#include "features/purchasing/goods_receipt/line_transport_dialog.h"
#include "features/purchasing/goods_receipt/order_choice_dialog.h"
#include "features/purchasing/goods_receipt/receipt_pick_items.h"
#include "features/purchasing/goods_receipt/reprice_dialog.h"
#include "features/purchasing/received/purchase_return_dialog.h"
#include "features/purchasing/suppliers/quick_supplier_dialog.h"
#include "features/purchasing/suppliers/supplier_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "core/off_thread.h"
#include "services/catalog/catalog_provider.h"
#include "services/purchasing/posting_refresh.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/purchasing/repricing.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/line_table.h"
#include "shared/ui/money_field.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"
#include "shared/ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace tandivo::purchasing {

namespace {

constexpr char kPickerBoundId[] = "boundProductId";
constexpr char kPickerBoundList[] = "boundItems";

// The products of these ids (the first of each in list order), found in one
// walk over the catalogue; an id not there is left out.
QHash<QString, const Product *> productsNamed(const catalog::ProductList &products, const QStringList &ids)
{
    QHash<QString, const Product *> found;
    for (const QString &id : ids)
        found.insert(id, nullptr);
    for (const Product &p : products)
        if (auto it = found.find(p.id); it != found.end() && !*it)
            *it = &p;
    found.removeIf([](const auto &entry) { return entry.value() == nullptr; });
    return found;
}

// A column at most 1100 wide, centred in `page`, holding `card`; its layout.
QVBoxLayout *receiptColumn(QWidget *page, QWidget *card, const QMargins &margins)
{
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(margins);
    auto *column = new QWidget(page);
    column->setMaximumWidth(1100);
    card->setParent(column);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

ReceiptForm::ReceiptForm(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_plain(scope), m_delivery(scope), m_correction(scope),
      m_model(new ReceiptLineModel(this))
{
    setObjectName(QStringLiteral("receiptForm"));
    m_head.lines.clear();
    // The form scrolls above its foot (the totals and "Receive into Stock"),
    // which stays in view whatever the window's height; the card fills the
    // height the window gives, its lines taking what is left.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("receiveScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *card = new ui::Card(page, QStringLiteral("receiptCard"));
    receiptColumn(page, card, QMargins(24, 16, 24, 8))->addWidget(card, 1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);
    auto *footPage = new QWidget(this);
    auto *foot = new ui::Card(footPage, QStringLiteral("receiptFoot"));
    receiptColumn(footPage, foot, QMargins(24, 0, 24, 12))->addWidget(foot);
    outer->addWidget(footPage);
    // The foot stands under the card: beside a scroll bar, its column is as much narrower.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, footPage,
            [footPage, scroll](int, int most) {
                const int bar = most > 0 ? scroll->verticalScrollBar()->sizeHint().width() : 0;
                footPage->layout()->setContentsMargins(24, 0, 24 + bar, 12);
            });

    buildHeader(card);
    buildLines(card);
    buildPayment(card);
    buildTotals(card);

    const Qt::Alignment right = Qt::AlignRight;
    ui::VBox{
        m_title,
        m_help,
        ui::buttonRow({m_cancelCorrection, m_fromOrder, m_notThisOrder}),
        ui::HBox{ui::stretched(m_supplierPicker, 3), ui::Space{16},
                 ui::stretched(new ui::FormField(m_branch, QStringLiteral("branch"), tr("Receive into"), card), 2)}
            .in(card),
        ui::sideBySide({m_reference, m_currency}),
        ui::stretched(m_table, 1),
        ui::buttonRow({m_addLine}),
        m_updatePrices,
        m_cashRow,
        m_paidInFullRow,
        m_amountField,
        m_carriageField,
        m_carriageNote}
        .spacing(ui::Spacing::group)
        .fill(card->column());
    ui::VBox{ui::HBox{ui::aligned(m_units, Qt::AlignTop), ui::Stretch{},
                      ui::VBox{ui::aligned(m_total, right), ui::aligned(m_inBase, right),
                               ui::aligned(m_deposit, right), ui::aligned(m_owing, right)}}
                 .in(foot),
             m_receive}
        .spacing(ui::Spacing::group)
        .fill(foot->column());

    connect(m_model, &ui::LineTableModel::linesChanged, this, &ReceiptForm::refresh);
    // A pull or a save changes products or stock: the pickers' rows follow.
    connect(&m_scope.shared<catalog::CatalogProvider>(), &catalog::CatalogProvider::changed, this,
            &ReceiptForm::takeCatalogue);
    connect(&m_scope.settings(), &SettingsProvider::changed, this, [this] {
        m_head.businessCurrency = m_scope.settings().settings().currency;
        m_currency->redraw();
        refresh();
    });
    bindSupplierPicker();
    refresh();
    // Leaving the screen with a delivery half entered asks first.
    QPointer<ReceiptForm> self(this);
    new ui::LeaveGuard(
        this, [self] { return self && self->holdsEntries(); },
        [self]() -> QCoro::Task<bool> { return ui::confirm(self, ui::Form::leaveQuestion()); });
}

void ReceiptForm::buildHeader(QWidget *card)
{
    m_title = ui::label(tr("Goods Receipt"), ui::TextRole::title, card, QStringLiteral("receiptTitle"));
    m_help = ui::wrappedLabel(tr("Receive stock from a supplier (updates cost price)"), ui::TextRole::helper,
                              card, QStringLiteral("receiptHelp"));
    m_cancelCorrection = ui::button(ui::ButtonRole::text, QStringLiteral("cancelCorrection"),
                                    tr("Cancel correction"), card, Glyph::close);
    connect(m_cancelCorrection, &QPushButton::clicked, this, &ReceiptForm::cancelCorrection);
    m_cancelCorrection->hide();
    m_fromOrder = ui::button(ui::ButtonRole::outlined, QStringLiteral("fromOrder"), tr("From an order"), card,
                             Glyph::pendingActions);
    connect(m_fromOrder, &QPushButton::clicked, this, [this] { startDetached(loadFromOrder()); });
    m_notThisOrder = ui::button(ui::ButtonRole::text, QStringLiteral("notThisOrder"), tr("Not this order"),
                                card, Glyph::close);
    connect(m_notThisOrder, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            leaveOrderMode();
    });
    m_notThisOrder->hide();

    // Supplier and branch.
    m_supplierPicker = new SearchPickerField(card);
    m_supplierPicker->setObjectName(QStringLiteral("supplierPicker"));
    m_supplierPicker->setLabelText(tr("Supplier *"));
    m_supplierPicker->setHint(tr("Type a supplier name"));
    m_supplierPicker->setCreateLabel(tr("Add \"%s\" as a new supplier"));
    // Beside the picker, the mouse's: Tab goes from field to field.
    m_newSupplier =
        m_supplierPicker->addSideButton(Glyph::personAdd, QStringLiteral("newSupplier"), tr("New supplier"));
    connect(m_newSupplier, &QToolButton::clicked, this, [this] { startDetached(addFullSupplier()); });
    m_branch = new QComboBox(card);
    m_branch->setObjectName(QStringLiteral("branch"));
    connect(m_branch, &QComboBox::activated, this,
            [this](int i) { chooseBranch(m_branch->itemData(i).toString()); });

    // Reference and currency.
    m_reference = new ui::FormField(QStringLiteral("reference"), tr("Reference"), card);
    m_reference->setHint(tr("Invoice / GRN no."));
    m_head.businessCurrency = m_scope.settings().settings().currency;
    m_currency = new CurrencyRateField(
        m_scope.api(), [this] { return m_scope.settings().settings().currency; }, m_head.businessCurrency, 1,
        [this](QString code, double rate) { setCurrency(std::move(code), rate); }, tr("Supplier bills in"),
        card);
    m_currency->setObjectName(QStringLiteral("currency"));
}

void ReceiptForm::buildLines(QWidget *card)
{
    // The lines.
    m_table = new ui::LineTable(m_model, QStringLiteral("receiptLines"), card);
    // As high as its lines (3 to 8 of them), more when the window has room.
    const auto fitLines = [this] {
        const int rows = std::clamp(m_model->rowCount(), 3, 8);
        m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() + rows * m_table->rowHeight() +
                                  2);
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, m_table, fitLines);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_table, fitLines);
    connect(m_model, &QAbstractItemModel::modelReset, m_table, fitLines);
    fitLines();
    m_model->setPickerBinding([this](SearchPickerField &picker, int row) { bindPicker(picker, row); });
    m_model->setOnHand([this](const QString &id) { return onHand(id); });
    m_model->setTransportAction([this](int row) { startDetached(editTransport(row)); });
    m_model->setTiersAction([this](int row) { startDetached(repriceLine(row)); });
    m_addLine = ui::addLineButton(m_table, QStringLiteral("addLine"), tr("Add a line"), card,
                                  [this] { m_model->addLine(); });

    m_updatePrices = new QCheckBox(tr("Update selling prices from this receipt"), card);
    m_updatePrices->setObjectName(QStringLiteral("updatePrices"));
    m_updatePrices->setChecked(true);
    connect(m_updatePrices, &QCheckBox::toggled, this, [this](bool on) { m_head.updatePrices = on; });
}

void ReceiptForm::buildTotals(QWidget *card)
{
    // Totals.
    m_units = ui::label(QString(), ui::TextRole::body, card, QStringLiteral("totalUnits"));
    ui::setEmphasis(m_units, true);
    m_total = ui::label(QString(), ui::TextRole::figure, card, QStringLiteral("total"));
    m_inBase = ui::label(QString(), ui::TextRole::helper, card, QStringLiteral("totalInBase"));
    m_deposit = ui::label(QString(), ui::TextRole::success, card, QStringLiteral("depositApplied"));
    m_owing = ui::label(QString(), ui::TextRole::warning, card, QStringLiteral("owing"));
    ui::setEmphasis(m_owing, true);
    for (QLabel *l : {m_total, m_inBase, m_deposit, m_owing})
        l->setAlignment(Qt::AlignRight);

    m_receive = new ui::BusyButton(QStringLiteral("receive"), tr("Receive into Stock"), card);
    m_receive->setBusyLabel(tr("Receiving..."));
    connect(m_receive, &QPushButton::clicked, this, [this] { startDetached(post()); });
}

bool ReceiptForm::holdsEntries() const
{
    if (!m_reference->edit()->text().trimmed().isEmpty() || !m_carriage->text().trimmed().isEmpty() ||
        !m_amount->text().trimmed().isEmpty())
        return true;
    return std::any_of(m_model->lines().cbegin(), m_model->lines().cend(),
                       [](const ReceiptLine &l) { return l.product || l.unitCost || l.sellPrice; });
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
    if (m_items.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_items, {}));
    // After a pull the form may hold the last copy of the old catalogue.
    if (m_itemsOf.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_itemsOf, {}));
    if (m_products.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_products, {}));
}

void ReceiptForm::buildPayment(QWidget *card)
{
    m_cashRow = new QWidget(card);
    m_cashRow->setObjectName(QStringLiteral("cashRow"));
    QLabel *cashTitle = ui::label(tr("Cash purchase — paid in full"), ui::TextRole::success, m_cashRow);
    ui::setEmphasis(cashTitle, true);
    ui::VBox{cashTitle,
             ui::label(tr("No bill is created; nothing to pay later."), ui::TextRole::helper, m_cashRow)}
        .attachTo(m_cashRow);

    m_paidInFull = new QCheckBox(tr("Paid in full now"), card);
    m_paidInFull->setObjectName(QStringLiteral("paidInFull"));
    connect(m_paidInFull, &QCheckBox::toggled, this, [this](bool on) {
        m_head.paidInFull = on;
        refresh();
    });
    m_paidInFullRow = ui::labelled(
        QString(), m_paidInFull, tr("Leave unchecked to buy on credit — the bill shows under Pay Supplier"));

    m_amount = new ui::MoneyField(QStringLiteral("amountPaid"));
    m_amountField = new ui::FormField(m_amount, QStringLiteral("amountPaid"), QString(), card);
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        m_amountField->setError(std::nullopt);
        m_head.amountPaidInput = m_amount->value().value_or(0);
        refresh();
    });
    m_carriage = new ui::MoneyField(QStringLiteral("carriage"));
    m_carriageField = new ui::FormField(m_carriage, QStringLiteral("carriage"), QString(), card);
    m_carriageField->setHelper(tr("Optional"));
    connect(m_carriage, &QLineEdit::textChanged, this, [this] {
        m_carriageField->setError(std::nullopt);
        m_head.carriage = m_carriage->value().value_or(0);
        refresh();
    });
    m_carriageNote = ui::wrappedLabel(
        tr("Spread across the lines by value, so each cost price becomes what it really took to get on the "
           "shelf. Not added to what the supplier is owed. Use the lorry beside a line's cost when one item "
           "took the room rather than the value."),
        ui::TextRole::helper, card, QStringLiteral("carriageNote"));
}

void ReceiptForm::setLists(QList<Supplier> suppliers, QList<Branch> branches,
                           std::optional<QString> firstBranch)
{
    m_suppliers = std::move(suppliers);
    m_branches = std::move(branches);
    if (!m_head.branchId)
        m_head.branchId = std::move(firstBranch);
    m_branch->clear();
    for (const Branch &b : m_branches)
        m_branch->addItem(b.name, b.id);
    m_branch->setCurrentIndex(m_head.branchId ? m_branch->findData(*m_head.branchId) : -1);
    bindSupplierPicker();
    refreshPickerItems();
    refresh();
}

void ReceiptForm::setProducts(catalog::ProductList products)
{
    m_productsGiven = true;
    if (products.sharesWith(m_products) && !m_items.isEmpty())
        return;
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
        if (!known)
            m_suppliers.append(*supplier);
        m_head.supplierId = supplier->id;
    } else {
        m_head.supplierId.reset();
    }
    m_head.paidInFull = isCashSupplier(m_suppliers, m_head.supplierId);
    const QSignalBlocker quiet(m_paidInFull);
    m_paidInFull->setChecked(m_head.paidInFull);
    bindSupplierPicker();
    refresh();
}

void ReceiptForm::chooseBranch(const QString &branchId)
{
    m_head.branchId = branchId;
    m_model->setOnHand([this](const QString &id) { return onHand(id); });
    refreshPickerItems();
}

void ReceiptForm::setCurrency(QString code, double rate)
{
    m_head.currency = code;
    m_head.fxRate = rate;
    m_currency->setValue(std::move(code), rate);
    refresh();
}

void ReceiptForm::keepPlainTerms()
{
    if (!m_receivingOrder && !m_correcting)
        m_plainTerms = std::pair(m_head.currency, m_head.fxRate);
}

void ReceiptForm::restorePlainTerms()
{
    if (!m_plainTerms)
        return;
    const auto [code, rate] = *std::exchange(m_plainTerms, std::nullopt);
    setCurrency(code, rate);
    m_currency->showRate(rate);
}

void ReceiptForm::leaveOrderMode()
{
    m_receivingOrder.reset();
    restorePlainTerms();
    // The delivery's key stays: the same order and lines taken in again after
    // a lost answer are the same delivery (the key holds both).
    m_model->setLines({});
    m_reference->edit()->clear();
    if (m_scope.settings().settings().shipmentsEnabled) {
        m_carriage->clear();
        m_head.carriage = 0;
    }
    showMode();
    refresh();
}

bool ReceiptForm::fillFromOrder(const PurchaseOrder &order)
{
    if (m_busy)
        return false; // a posting is under way: what it sends stays as it was
    const QString business = m_scope.settings().settings().currency;
    if (const std::optional<QString> problem = order.termsProblem(business)) {
        showErrorSnackBar(this, *problem);
        return false;
    }
    QStringList ids;
    for (const PurchaseOrderLine &l : order.lines)
        ids.append(l.productId);
    const QHash<QString, const Product *> found = productsNamed(m_products, ids);
    QList<ReceiptLine> lines;
    for (const PurchaseOrderLine &l : order.lines) {
        const Product *product = found.value(l.productId, nullptr);
        if (!product)
            continue;
        ReceiptLine line;
        line.product = *product;
        line.qty = l.outstanding;
        // The product's cost price is in the business currency; the form is in the order's.
        line.unitCost = l.unitCostGiven ? l.unitCost : order.fromBusiness(product->costPrice, business);
        line.sellPrice = product->basePrice;
        lines.append(std::move(line));
    }
    if (lines.isEmpty()) {
        showErrorSnackBar(this, tr("None of the products on that order are in the catalogue any more."));
        return false;
    }
    keepPlainTerms();
    m_receivingOrder = order;
    m_correcting.reset();
    m_head.supplierId = order.supplierId;
    m_head.paidInFull = false;
    {
        const QSignalBlocker quiet(m_paidInFull);
        m_paidInFull->setChecked(false);
    }
    m_amount->clear();
    m_head.amountPaidInput = 0;
    m_reference->edit()->setText(order.reference.value_or(QString()));
    // The order's transport is charged on its first delivery only.
    const double carriage = order.deliveries == 0 ? order.shippingCost : 0;
    m_head.carriage = carriage;
    if (carriage > 0)
        m_carriage->setText(QString::number(carriage, 'f', 2));
    else
        m_carriage->clear();
    // The order's costs are in its own currency, at the rate it was placed at.
    const double rate = order.isForeign(business) ? *order.fxRate : 1;
    setCurrency(order.currencyCode(business), rate);
    m_currency->showRate(rate);
    m_model->setLines(std::move(lines));
    bindSupplierPicker();
    showMode();
    refresh();
    Q_EMIT orderTaken();
    return true;
}

QCoro::Task<> ReceiptForm::loadFromOrder()
{
    QPointer<ReceiptForm> self(this);
    PurchaseOrderService service(m_scope.api(), m_scope.syncEngine());
    const std::optional<QList<PurchaseOrder>> orders = co_await ui::guarded(this, service.openOrders());
    if (!self || !orders)
        co_return;
    if (orders->isEmpty()) {
        showErrorSnackBar(this, tr("Nothing is on order. Raise one under Orders first."));
        co_return;
    }
    const QString currency = m_scope.settings().settings().currency;
    auto *dialog = new OrderChoiceDialog(this, *orders, currency);
    std::function<std::optional<int>(const OrderChoiceDialog &)> answerOf = &OrderChoiceDialog::chosen;
    const std::optional<std::optional<int>> chosen = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !chosen || !*chosen)
        co_return;
    fillFromOrder(orders->at(**chosen));
}

double ReceiptForm::onHand(const QString &productId) const
{
    if (!m_head.branchId)
        return 0;
    return m_scope.shared<catalog::CatalogProvider>().onHand(productId, *m_head.branchId).value_or(0);
}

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

GoodsReceipt ReceiptForm::receipt() const
{
    GoodsReceipt r = m_head;
    r.businessCurrency = m_scope.settings().settings().currency;
    r.reference = m_reference->edit()->text();
    r.lines = m_model->lines();
    // What the delivery's bill will take of the order's deposit.
    r.deposit = m_receivingOrder ? m_receivingOrder->unusedDeposit : 0;
    return r;
}

void ReceiptForm::refresh()
{
    const BusinessSettings &settings = m_scope.settings().settings();
    m_head.businessCurrency = settings.currency;
    {
        // First: costs that came with their products follow a new rate, and
        // the figures below are read from the lines after that.
        const GoodsReceipt terms = receipt();
        m_model->setReceiptTerms(terms.receiptCurrency(), terms.isForeign() ? terms.fxRate : 1,
                                 terms.carriage);
    }
    const GoodsReceipt r = receipt();
    const QString code = r.receiptCurrency();

    const bool cash = isCashSupplier(m_suppliers, m_head.supplierId);
    m_cashRow->setVisible(cash);
    m_paidInFullRow->setVisible(!cash);
    m_amountField->setVisible(!r.paidInFull);
    m_amountField->setLabel(tr("Amount paid now (%1)").arg(code));
    m_carriageField->setVisible(!settings.shipmentsEnabled);
    m_carriageField->setLabel(tr("Transport / carriage (%1)").arg(code));
    const bool anyFixed = std::any_of(r.lines.cbegin(), r.lines.cend(),
                                      [](const ReceiptLine &l) { return l.shippingCost.has_value(); });
    m_carriageNote->setVisible(!settings.shipmentsEnabled && (r.carriage > 0 || anyFixed));

    m_units->setText(tr("Adding %1 unit(s)").arg(shortNumber(r.totalUnits())));
    m_total->setText(tr("Total: %1").arg(format::money(code, r.total())));
    ui::showText(m_inBase,
                 r.isForeign() && r.fxRate > 0
                     ? std::optional<QString>(u"= " + format::money(settings.currency, r.total() * r.fxRate))
                     : std::nullopt);
    ui::showText(m_deposit, r.depositApplied() > 0 ? std::optional<QString>(tr("Deposit applied: %1")
                                                                                 .arg(format::money(code, r.depositApplied())))
                                                 : std::nullopt);
    ui::showText(m_owing, !r.paidInFull && isOwing(r.owing())
                              ? std::optional<QString>(tr("Owing: %1").arg(format::money(code, r.owing())))
                              : std::nullopt);
}

std::optional<QString> ReceiptForm::fieldProblem()
{
    if (const std::optional<QString> problem = m_table->revealProblem())
        return problem;
    // A figure that does not read is never taken as 0.
    for (auto [field, input] : {std::pair{m_amountField, m_amount}, std::pair{m_carriageField, m_carriage}}) {
        if (!field->isVisible())
            continue;
        if (const std::optional<QString> problem = input->problem()) {
            field->setError(*problem);
            input->setFocus();
            return *problem;
        }
    }
    return std::nullopt;
}

QCoro::Task<> ReceiptForm::post()
{
    if (m_busy)
        co_return;
    if (const std::optional<QString> problem = fieldProblem()) {
        showErrorSnackBar(this, *problem);
        co_return;
    }
    const GoodsReceipt r = receipt();
    if (const std::optional<QString> refusal = receiptRefusal(r)) {
        showErrorSnackBar(this, *refusal);
        co_return;
    }
    QPointer<ReceiptForm> self(this);
    std::optional<QCoro::Task<QString>> sending;
    if (m_correcting) {
        const PurchaseRecord corrected = *m_correcting;
        QCoro::Task<std::optional<QString>> asking = askCorrectionReason();
        const std::optional<QString> reason = co_await std::move(asking);
        if (!self || !reason || m_busy || !m_correcting)
            co_return;
        // What is sent is what the form holds once the reason is given.
        sending.emplace(m_correction.send(corrected, receipt(), *reason));
    } else if (m_receivingOrder) {
        // A delivery against an order carries its lines only: money typed here
        // would never reach the supplier's account, so it is refused, not dropped.
        if (const std::optional<QString> refusal = OrderDeliveryPosting::refusal(*m_receivingOrder, r)) {
            showErrorSnackBar(this, *refusal);
            co_return;
        }
        sending.emplace(m_delivery.send(*m_receivingOrder, r));
    } else {
        sending.emplace(m_plain.send(r));
    }
    setBusy(true);
    const std::optional<QString> told = co_await ui::guarded(this, std::move(*sending));
    if (!self)
        co_return;
    setBusy(false);
    if (!told)
        co_return; // the failure is shown; the form keeps everything, in its mode
    SnackBar::show(window(), *told);
    QStringList postedIds;
    for (const ReceiptLine &l : r.lines) {
        if (l.taken())
            postedIds.append(l.product->id);
    }
    startRefreshOfPostedProducts(&m_scope.api(), &m_scope.shared<catalog::CatalogProvider>(), std::move(postedIds),
                                 r.branchId.value_or(QString()));
    resetAfterPost();
    Q_EMIT posted();
}

void ReceiptForm::setBusy(bool busy)
{
    m_busy = busy;
    m_receive->setBusy(busy);
    showMode();
}

QCoro::Task<std::optional<QString>> ReceiptForm::askCorrectionReason()
{
    auto *dialog = new CorrectionReasonDialog(this, m_correcting ? m_correcting->purchaseNo : QString());
    std::function<QString(const CorrectionReasonDialog &)> answerOf = &CorrectionReasonDialog::reason;
    co_return co_await ui::askDialog(dialog, std::move(answerOf));
}

bool ReceiptForm::startCorrection(const PurchaseRecord &record)
{
    // A post under way resets the form when it lands: a correction taken in now would be wiped.
    if (m_busy) {
        showErrorSnackBar(this, tr("A receipt is being sent. Try again when it is done."));
        return false;
    }
    // A foreign receipt booked again at a guessed rate of 1 would be wrong.
    const QString business = m_scope.settings().settings().currency;
    if (const std::optional<QString> problem =
            foreignRateProblem(record.purchaseNo, record.currency, record.fxRate, business)) {
        showErrorSnackBar(this, *problem);
        return false;
    }
    // The correction books the receipt again in full: a line left out, or
    // taken at a cost that did not read, would change stock or value unseen.
    QStringList ids;
    for (const PurchaseMovement &m : record.movements)
        ids.append(m.productId);
    const QHash<QString, const Product *> found = productsNamed(m_products, ids);
    QStringList missing;
    QStringList unreadable;
    for (const PurchaseMovement &m : record.movements) {
        const QString named = m.productName.value_or(m.productId);
        if (!found.contains(m.productId))
            missing.append(named);
        else if (m.unreadable)
            unreadable.append(named);
    }
    if (!missing.isEmpty()) {
        showErrorSnackBar(
            this, tr("%1 cannot be corrected here: this till's catalogue does not hold %2. Nothing was done.")
                      .arg(record.purchaseNo, format::someNames(missing)));
        return false;
    }
    if (!unreadable.isEmpty()) {
        showErrorSnackBar(
            this,
            tr("%1 cannot be corrected here: the quantity or cost of %2 does not read. Nothing was done.")
                .arg(record.purchaseNo, format::someNames(unreadable)));
        return false;
    }
    QList<ReceiptLine> lines;
    for (const PurchaseMovement &m : record.movements) {
        ReceiptLine l;
        l.product = *found.value(m.productId);
        l.qty = std::fabs(m.quantity);
        l.unitCost = m.unitCost.value_or(0);
        lines.append(std::move(l));
    }
    keepPlainTerms();
    m_correcting = record;
    m_receivingOrder.reset();
    m_head.supplierId = record.supplierId;
    m_branch->setCurrentIndex(m_branch->findData(record.branchId));
    chooseBranch(record.branchId); // the pickers' figures follow (setting the index tells no one)
    m_reference->edit()->setText(record.reference.value_or(QString()));
    m_head.paidInFull = false;
    {
        const QSignalBlocker quiet(m_paidInFull);
        m_paidInFull->setChecked(false);
    }
    m_amount->setText(record.amountPaid > 0 ? format::fixed(record.amountPaid) : QString());
    m_head.amountPaidInput = record.amountPaid;
    // The receipt's own currency and rate, never what the form held before.
    const QString code = record.currency && !record.currency->isEmpty() ? *record.currency : business;
    const double rate = code == business ? 1 : *record.fxRate;
    setCurrency(code, rate);
    m_currency->showRate(rate); // the record's rate, not one being typed
    m_model->setLines(std::move(lines));
    bindSupplierPicker();
    showMode();
    refresh();
    return true;
}

void ReceiptForm::cancelCorrection()
{
    if (!m_correcting || m_busy)
        return;
    m_correcting.reset();
    restorePlainTerms();
    m_model->setLines({});
    m_reference->edit()->clear();
    m_amount->clear();
    m_head.amountPaidInput = 0;
    showMode();
    refresh();
    Q_EMIT correctionCancelled();
}

void ReceiptForm::showMode()
{
    const bool correcting = m_correcting.has_value();
    const bool ordered = !correcting && m_receivingOrder.has_value();
    m_title->setText(correcting ? tr("Correcting %1").arg(m_correcting->purchaseNo)
                     : ordered  ? tr("Receiving %1").arg(m_receivingOrder->purchaseNo)
                                : tr("Goods Receipt"));
    ui::setTextRole(m_title, ui::TextRole::title);
    ui::setTextColour(m_title, correcting ? std::optional(ui::ColorRole::warning)
                               : ordered  ? std::optional(ui::ColorRole::info)
                                          : std::nullopt);
    m_help->setText(
        correcting ? tr("Change what is wrong and save. The original goes back out of stock and is replaced.")
        : ordered  ? tr("Quantities are what was ordered - change any that came up short, and the rest "
                         "stays on order. Costs, prices, batch and expiry are as they arrived.")
                   : tr("Receive stock from a supplier (updates cost price)"));
    m_cancelCorrection->setVisible(correcting);
    m_fromOrder->setVisible(!correcting && !ordered);
    m_notThisOrder->setVisible(ordered);
    m_fromOrder->setEnabled(!m_busy);
    m_notThisOrder->setEnabled(!m_busy);
    // An order's costs are in the currency it was placed in.
    m_currency->setEnabled(!ordered && !m_busy);
    m_receive->setLabel(correcting ? tr("Save Correction") : tr("Receive into Stock"));
    m_receive->setBusyLabel(correcting ? tr("Correcting...") : tr("Receiving..."));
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

void ReceiptForm::resetAfterPost()
{
    m_correcting.reset();
    m_receivingOrder.reset();
    restorePlainTerms();
    m_model->setLines({});
    m_reference->edit()->clear();
    m_amount->clear();
    m_carriage->clear();
    m_head.amountPaidInput = 0;
    m_head.carriage = 0;
    showMode();
    refresh();
}

QCoro::Task<std::optional<Supplier>> ReceiptForm::quickAdd(QString typed)
{
    QPointer<ReceiptForm> self(this);
    QCoro::Task<std::optional<Supplier>> asking = askQuickSupplier(this, m_scope, std::move(typed));
    std::optional<Supplier> made = co_await std::move(asking);
    if (!self || !made)
        co_return std::nullopt;
    if (std::none_of(m_suppliers.cbegin(), m_suppliers.cend(),
                     [&](const Supplier &s) { return s.id == made->id; }))
        m_suppliers.append(*made);
    Q_EMIT supplierAdded(*made);
    co_return made;
}

QCoro::Task<> ReceiptForm::addFullSupplier()
{
    QPointer<ReceiptForm> self(this);
    QCoro::Task<std::optional<Supplier>> asking = askSupplier(this, m_scope, std::nullopt);
    std::optional<Supplier> made = co_await std::move(asking);
    if (!self || !made)
        co_return;
    m_suppliers = withSaved(m_suppliers, *made);
    Q_EMIT supplierAdded(*made);
    chooseSupplier(made);
}

QCoro::Task<> ReceiptForm::editTransport(int row)
{
    QPointer<ReceiptForm> self(this);
    if (row < 0 || row >= m_model->lineCount())
        co_return;
    const QPersistentModelIndex at(m_model->index(row, 0));
    const GoodsReceipt r = receipt();
    QCoro::Task<std::optional<TransportAnswer>> asking =
        askLineTransport(this, m_model->line(row), r.receiptCurrency());
    const std::optional<TransportAnswer> answer = co_await std::move(asking);
    if (!self || !answer || !at.isValid())
        co_return;
    m_model->setTransport(at.row(), answer->amount);
}

} // namespace tandivo::purchasing
