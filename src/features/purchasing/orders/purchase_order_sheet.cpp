/*
 * Lets a buyer type purchase lines for several suppliers on one sheet and sends them as one order
 * per supplier. Typed text stays in the row widgets, while picked products and suppliers are kept
 * in m_rows. After a change refresh() regroups lines() and redraws the summary, totals and
 * buttons, and place() later groups the same lines to send them. Callbacks know a row by its key,
 * because indexes shift when rows are removed. m_busy is the shared lock: the public setters
 * refuse changes while it is set, and refresh() shows it on the widgets. Coroutines hold a
 * QPointer to the sheet and test it after an await before touching members again.
 */
#include "features/purchasing/orders/purchase_order_sheet.h"

#include "features/purchasing/suppliers/quick_supplier_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "core/json_convert.h"
#include "core/money.h"
#include "core/off_thread.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/quick_add_product.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/frame_input.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"
#include "shared/ui/user_message.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace tandivo::purchasing {

namespace {

// The name is not part of this text, since bindSupplier() hands it over separately as the label. A
// missing contact or phone counts as blank, so the function needs no special case for either.
QString supplierSearchText(const Supplier &s)
{
    return s.contactPerson.value_or(QString()) + u' ' + s.phone.value_or(QString());
}

// The input hint only guides on-screen keyboards and does not filter what is typed, so the text
// can be anything. That is why place() runs unreadableField() before it sends a figure.
QLineEdit *numberEdit(const QString &name, const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setAlignment(Qt::AlignRight);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setMaximumWidth(110);
    return edit;
}

// Joins the SKU and the barcodes into one text: SKU A1 with barcodes 111 and 222 gives "A1 111
// 222". prepareItems() and quickProduct() both build their items here, so a product made from the
// sheet is listed like those of the catalogue.
PickItem productItem(const Product &p)
{
    return PickItem{p.name, p.sku + u' ' + p.barcodes.join(u' '), p.sku};
}

// Blank text passes, because an empty cost or transport is not a typing mistake. Other text must
// parse as a decimal once the spaces around it are trimmed.
bool readsAsNumber(const QString &text)
{
    return text.trimmed().isEmpty() || json::parseDecimal(text.trimmed().toStdString()).has_value();
}

} // namespace

// With no products the constructor stops after the empty state, so the fields, the rows and the
// Place buttons are not created and their pointers stay null. refresh() recognises that sheet by
// its null m_placeTop.
PurchaseOrderSheet::PurchaseOrderSheet(AppScope &scope, catalog::ProductList products, QList<Supplier> suppliers,
                                       QList<Branch> branches, bool suggestOnOpen, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_products(std::move(products)), m_suppliers(std::move(suppliers)),
      m_branches(std::move(branches))
{
    setObjectName(QStringLiteral("orderSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_products.isEmpty()) {
        auto *empty = new EmptyState(Glyph::inventory, tr("No products yet"),
                                     tr("Add what you sell under Products & Stock, then come back to order it."), std::nullopt,
                                     {}, this);
        empty->setObjectName(QStringLiteral("noProducts"));
        column->addWidget(empty);
        // open() is not started on this path, so the flag it would set at its end is set here.
        m_opened = true;
        return;
    }
    // The session's branch wins, then the first branch given, and with neither the value stays
    // empty. This has to come before buildHeader(), which preselects the delivery box from
    // m_branchId.
    m_branchId = m_scope.session().branchId();
    if (!m_branchId && !m_branches.isEmpty())
        m_branchId = m_branches.first().id;

    column->setSpacing(10);
    column->addWidget(buildHeader());
    auto *lines = new QWidget(this);
    lines->setObjectName(QStringLiteral("orderLines"));
    m_lineBox = lines;
    m_lineColumn = new QVBoxLayout(lines);
    m_lineColumn->setContentsMargins(0, 0, 0, 0);
    m_lineColumn->setSpacing(6);
    column->addWidget(lines);

    QPushButton *add = ui::button(ui::ButtonRole::text, QStringLiteral("addOrderLine"), tr("Add line"), this, Glyph::add);
    m_addLine = add;
    connect(add, &QPushButton::clicked, this, &PurchaseOrderSheet::addLine);
    m_suggest = ui::button(ui::ButtonRole::outlined, QStringLiteral("suggestLow"), tr("Suggest what is low"), this);
    connect(m_suggest, &QPushButton::clicked, this, [this] { startDetached(suggest()); });
    column->addWidget(ui::buttonRow({add, m_suggest}));

    m_summaryHeading = ui::label(tr("Will be placed as:"), ui::TextRole::label, this);
    column->addWidget(m_summaryHeading);
    m_summary = new QWidget(this);
    m_summary->setObjectName(QStringLiteral("groupSummary"));
    (new QVBoxLayout(m_summary))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_summary);
    m_notice = new ui::Notice(ui::Tone::error, QStringLiteral("sheetNotice"), this);
    m_notice->hide();
    column->addWidget(m_notice);

    m_total = ui::label(QString(), ui::TextRole::figure, this, QStringLiteral("sheetTotal"));
    m_countText = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("supplierCountText"));
    m_placeBottom = new ui::BusyButton(QStringLiteral("placeBottom"), tr("Place order"), this);
    m_placeBottom->setBusyLabel(tr("Placing..."));
    connect(m_placeBottom, &QPushButton::clicked, this, [this] { startDetached(place()); });
    auto *footer = new QWidget(this);
    auto *fl = new QHBoxLayout(footer);
    fl->setContentsMargins(0, 0, 0, 0);
    auto *figures = new QVBoxLayout;
    figures->addWidget(m_total);
    figures->addWidget(m_countText);
    fl->addLayout(figures, 1);
    fl->addWidget(m_placeBottom, 0, Qt::AlignBottom);
    column->addWidget(footer);
    column->addStretch(1);

    // The first row and the first refresh() wait until the widgets above exist: refresh() tests
    // only m_placeTop and then uses m_summary, m_total and m_suggest directly.
    appendRow();
    refresh();
    // Leaving the screen with lines on the sheet asks first.
    QPointer<PurchaseOrderSheet> self(this);
    // Only rows with a chosen product count as work to lose. The blank row at the end, with its
    // preset quantity of 1, does not raise the question.
    new ui::LeaveGuard(
        this,
        [self] {
            return self && std::any_of(self->m_rows.cbegin(), self->m_rows.cend(),
                                       [](const Row &r) { return r.productValue.has_value(); });
        },
        [self]() -> QCoro::Task<bool> { return ui::confirm(self, ui::Form::leaveQuestion()); });
    // Neither task is awaited, so they may finish in either order. They fill different members,
    // m_productItems and m_last, and the sheet can be used in the meantime.
    startDetached(prepareItems());
    startDetached(open(suggestOnOpen));
    // The keys are read when the callback runs, not now, so those that place() adds later are
    // included.
    ui::tellKeptOnClose(this, [this] { return m_keys.values(); });
}

// Members are destroyed before QWidget's own destructor deletes the child widgets. Left to that
// order, the row widgets would outlive m_rows and m_productItems, so they are deleted by hand
// while both still exist.
PurchaseOrderSheet::~PurchaseOrderSheet()
{
    // The lines go first (what their fields say meanwhile must not reach the
    // sheet), so that the sheet holds the last copy of the catalogue's items
    // and lets it go off the interface thread, with a product a line of the
    // last suppliers.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    for (const Row &r : std::as_const(m_rows))
        delete r.widget;
    m_rows.clear();
    // Short lists are simply freed with the other members. For long ones std::exchange leaves an
    // empty list in the member, so nothing large remains to be freed on this thread.
    if (m_productItems.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_productItems, {}));
    if (m_last.size() >= SearchPickerField::offThreadItems)
        releaseOffThread(std::exchange(m_last, {}));
}

// Two fields depend on the situation: the delivery box needs at least two branches, and the
// transport field appears only while shipments are switched off in the settings. m_deliverTo and
// m_transport may therefore be null, and code using them elsewhere must test for that.
QWidget *PurchaseOrderSheet::buildHeader()
{
    auto *header = new QWidget(this);
    auto *hl = new QVBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(ui::wrappedLabel(tr("One list, whoever it comes from. Each line carries its own supplier - filled in "
                                      "from the last purchase - and placing raises one order per supplier. Nothing "
                                      "moves until received."),
                                   ui::TextRole::helper, header));
    QList<QWidget *> fields;
    if (m_branches.size() >= 2) {
        m_deliverTo = new QComboBox(header);
        for (const Branch &b : m_branches)
            m_deliverTo->addItem(b.name, b.id);
        if (m_branchId)
            m_deliverTo->setCurrentIndex(std::max(0, m_deliverTo->findData(*m_branchId)));
        // activated fires only when the user chooses an entry, so the setCurrentIndex() above does
        // not write to m_branchId.
        connect(m_deliverTo, &QComboBox::activated, this,
                [this](int i) { m_branchId = m_deliverTo->itemData(i).toString(); });
        fields.append(new ui::FormField(m_deliverTo, QStringLiteral("deliverTo"), tr("Deliver to"), header));
    }
    m_reference = new ui::FormField(QStringLiteral("orderReference"), tr("Reference (optional)"), header);
    fields.append(m_reference);
    if (!m_scope.settings().settings().shipmentsEnabled) {
        m_transport = new ui::FormField(QStringLiteral("transport"), QString(), header);
        m_transport->setHelper(tr("Optional"));
        m_transport->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The text is mirrored into m_transportText so that place() and unreadableField() can read
        // it whether or not the field was built.
        connect(m_transport->edit(), &QLineEdit::textChanged, this, [this](const QString &t) { m_transportText = t; });
        fields.append(m_transport);
    }
    // The field starts at the business currency and rate 1, which agrees with the initial blank
    // m_currency and m_rate of 1. Later changes come back through setCurrency().
    m_pricedIn = new CurrencyRateField(
        m_scope.api(), [this] { return businessCurrency(); }, businessCurrency(), 1,
        [this](QString code, double rate) { setCurrency(std::move(code), rate); }, tr("Priced in"), header);
    m_pricedIn->setObjectName(QStringLiteral("pricedIn"));
    fields.append(m_pricedIn);
    hl->addWidget(ui::sideBySide(fields));
    m_placeTop = new ui::BusyButton(QStringLiteral("placeTop"), tr("Place order"), header);
    m_placeTop->setBusyLabel(tr("Placing..."));
    connect(m_placeTop, &QPushButton::clicked, this, [this] { startDetached(place()); });
    hl->addWidget(m_placeTop, 0, Qt::AlignRight);
    return header;
}

QString PurchaseOrderSheet::businessCurrency() const
{
    return m_scope.settings().settings().currency;
}

// Only picks the currency to show and converts nothing: the amount must already be in the currency
// the sheet is priced in.
QString PurchaseOrderSheet::money(double amount) const
{
    const OrderTerms t = terms();
    return format::money(t.isForeign() ? t.currency : t.businessCurrency, amount);
}

// Takes a snapshot of the sheet's present state. A blank currency stands for the business
// currency, and without a chosen branch the session's is used.
OrderTerms PurchaseOrderSheet::terms() const
{
    OrderTerms t;
    t.branchId = m_branchId ? m_branchId : m_scope.session().branchId();
    t.currency = m_currency;
    t.rate = m_rate;
    t.businessCurrency = businessCurrency();
    t.reference = m_reference ? m_reference->edit()->text() : QString();
    return t;
}

// A failed read is swallowed, since the last suppliers only improve the defaults, and m_opened is
// still set afterwards. The suggestion starts after the read has ended, so m_last already has
// whatever could be read.
QCoro::Task<> PurchaseOrderSheet::open(bool suggestOnOpen)
{
    QPointer<PurchaseOrderSheet> self(this);
    PurchaseOrderService orders(m_scope.api(), m_scope.syncEngine());
    try {
        QCoro::Task<QHash<QString, QString>> reading = orders.lastSuppliers();
        QHash<QString, QString> last = co_await std::move(reading);
        if (self)
            m_last = std::move(last);
    } catch (...) {
        // Defaults then come from supplier names alone.
    }
    if (!self)
        co_return;
    if (suggestOnOpen) {
        QCoro::Task<> suggesting = suggest();
        co_await std::move(suggesting);
    }
    if (self)
        m_opened = true;
}

// The worker gets its own copy of the product list, so it does not reach into the sheet, which may
// be destroyed while the items are being built.
QCoro::Task<> PurchaseOrderSheet::prepareItems()
{
    QPointer<PurchaseOrderSheet> self(this);
    auto make = [products = m_products] {
        QList<PickItem> items;
        items.reserve(products.size());
        for (const Product &p : products)
            items.append(productItem(p));
        return items;
    };
    QList<PickItem> items = co_await runOffThread(std::move(make));
    if (!self)
        co_return;
    // Products made while the worker ran are only in m_added so far. They must follow the
    // catalogue's items in the same order, because bindProduct() turns an item's index back into a
    // product by position.
    for (const Product &p : m_added)
        items.append(productItem(p));
    m_productItems = std::move(items);
    for (Row &r : m_rows)
        bindProduct(r);
}

// Does not call refresh(), so the caller has to. The returned reference points into m_rows and
// holds only until rows are next added or removed. Keys count up from 1 and are not reused, so a
// late callback for a removed row cannot hit a newer one.
PurchaseOrderSheet::Row &PurchaseOrderSheet::appendRow()
{
    Row r;
    r.key = ++m_nextKey;
    r.widget = new QWidget(this);
    r.widget->setObjectName(QStringLiteral("orderLine"));
    auto *rl = new QHBoxLayout(r.widget);
    rl->setContentsMargins(0, 0, 0, 0);
    r.product = new SearchPickerField({.objectName = QStringLiteral("lineProduct"),
                                       .label = tr("Product"),
                                       .hint = tr("Name, code or barcode"),
                                       .createLabel = tr("Add \"%s\" as a new product"),
                                       .dense = true},
                                      r.widget);
    r.qty = numberEdit(QStringLiteral("lineQty"), tr("Qty"), r.widget);
    // Set before textChanged is connected, so the preset quantity does not trigger a refresh() for
    // a row that is not in m_rows yet.
    r.qty->setText(QStringLiteral("1"));
    r.cost = numberEdit(QStringLiteral("lineCost"), tr("Unit cost"), r.widget);
    r.supplier = new SearchPickerField({.objectName = QStringLiteral("lineSupplier"),
                                        .label = tr("Supplier"),
                                        .hint = tr("Supplier"),
                                        .createLabel = tr("Add \"%s\" as a new supplier"),
                                        .dense = true},
                                       r.widget);
    r.remove = new QToolButton(r.widget);
    r.remove->setObjectName(QStringLiteral("removeLine"));
    r.remove->setIcon(icons::icon(Glyph::deleteOutline, 20, ui::contentColor(ui::ButtonRole::text)));
    r.remove->setToolTip(tr("Remove line"));
    rl->addWidget(r.product, 3);
    rl->addWidget(r.qty, 1, Qt::AlignBottom);
    rl->addWidget(r.cost, 1, Qt::AlignBottom);
    rl->addWidget(r.supplier, 2);
    rl->addWidget(r.remove, 0, Qt::AlignBottom);
    // The handler keeps the key and not an index or a reference: removing an earlier row shifts
    // the indexes, and r is a local that is moved into the list below.
    const int key = r.key;
    connect(r.qty, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(r.cost, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(r.remove, &QToolButton::clicked, this, [this, key] { removeLine(rowOf(key)); });
    // Adding the widget to this layout moves it from the sheet into m_lineBox, which is why
    // disabling that one box in refresh() locks the lines together.
    m_lineColumn->addWidget(r.widget);
    m_rows.append(std::move(r));
    Row &added = m_rows.last();
    bindProduct(added);
    bindSupplier(added);
    return added;
}

// Returns -1 once the row is gone. pickProduct(), pickSupplier() and removeLine() ignore a
// negative index, so callers can pass the result straight on.
int PurchaseOrderSheet::rowOf(int key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return i;
    return -1;
}

// Gives the row's picker its items, its current label and fresh callbacks. The callbacks capture
// copies of the product lists as they are now, so whenever m_added or m_productItems changes the
// rows must be bound again, or indexes and products would no longer match.
void PurchaseOrderSheet::bindProduct(Row &row)
{
    QPointer<PurchaseOrderSheet> self(this);
    const int key = row.key;
    SearchPickerField::Callbacks callbacks;
    callbacks.chooseItem = [self, key, products = m_products, added = m_added](qsizetype i) {
        if (!self)
            return;
        // Indexes run through the catalogue first and then the products made here. With 3
        // catalogue products and 2 added ones, index 4 is added.at(1).
        const Product p = i < products.size() ? products.at(i) : added.at(i - products.size());
        self->pickProduct(self->rowOf(key), p);
    };
    callbacks.chooseNone = [self, key] {
        if (self)
            self->pickProduct(self->rowOf(key), std::nullopt);
    };
    callbacks.create = [self, key](QString typed) -> QCoro::Task<std::optional<SearchPickerField::Created>> {
        // The sheet, key and text are passed as parameters so that they are copied into the
        // coroutine's frame. Captures would live only as long as the lambda object, and
        // quickProduct() gives this row new callbacks before the coroutine has ended.
        return [](QPointer<PurchaseOrderSheet> sheet, int at,
                  QString text) -> QCoro::Task<std::optional<SearchPickerField::Created>> {
            if (!sheet)
                co_return std::nullopt;
            QCoro::Task<std::optional<Product>> adding = sheet->quickProduct(std::move(text));
            std::optional<Product> made = co_await std::move(adding);
            if (!sheet || !made)
                co_return std::nullopt;
            // The product is not picked here. The picker receives its name and an action that does
            // the picking, and that action looks the row up by key when it runs, in case rows have
            // moved by then.
            co_return SearchPickerField::Created{made->name, [sheet, at, p = *made] {
                                                     if (sheet)
                                                         sheet->pickProduct(sheet->rowOf(at), p);
                                                 }};
        }(self, key, std::move(typed));
    };
    // Passing the chosen product's name along keeps it shown when the row is bound again with a
    // longer list.
    std::optional<QString> label;
    if (row.productValue)
        label = row.productValue->name;
    // Shared by every row: the catalogue's items, then those made here.
    row.product->setItems(m_productItems, std::move(label), std::move(callbacks));
}

// Passes the row's present supplierValue together with the list, so a rebind after m_suppliers
// grows keeps the choice. pickSupplier() also relies on this to show a supplier that was set from
// code.
void PurchaseOrderSheet::bindSupplier(Row &row)
{
    QPointer<PurchaseOrderSheet> self(this);
    const int key = row.key;
    PickerHooks<Supplier> hooks;
    hooks.labelOf = [](const Supplier &s) { return s.name; };
    hooks.searchTextOf = supplierSearchText;
    hooks.onChanged = [self, key](std::optional<Supplier> s) {
        if (self)
            self->pickSupplier(self->rowOf(key), std::move(s));
    };
    hooks.onCreate = [self](QString typed) -> QCoro::Task<std::optional<Supplier>> {
        // This lambda is not a coroutine itself, so even with the sheet gone it must return a
        // task. The small one here ends at once with no supplier.
        if (!self)
            return []() -> QCoro::Task<std::optional<Supplier>> { co_return std::nullopt; }();
        return self->quickSupplier(std::move(typed));
    };
    row.supplier->setOptions<Supplier>(m_suppliers, row.supplierValue, std::move(hooks));
}

// Yields nothing if no product was made or the sheet was destroyed during the wait. Otherwise it
// records the product and rebinds the rows first, so the lists already contain it when the caller
// picks it.
QCoro::Task<std::optional<Product>> PurchaseOrderSheet::quickProduct(QString typed)
{
    QPointer<PurchaseOrderSheet> self(this);
    QCoro::Task<std::optional<Product>> adding = quickAddProduct(this, m_scope.api(), std::move(typed), {.costFirst = true});
    std::optional<Product> made = co_await std::move(adding);
    if (!self || !made)
        co_return std::nullopt;
    // The item list takes the product only once it holds the catalogue. While it has 0 of, say,
    // 500 items, the new one would land at index 0, which bindProduct() reads as the first
    // catalogue product. prepareItems() then adds it from m_added when it finishes.
    m_added.append(*made);
    // Before the catalogue's items are ready the list holds only these.
    if (m_productItems.size() >= m_products.size())
        m_productItems.append(productItem(*made));
    for (Row &r : m_rows)
        bindProduct(r);
    co_return made;
}

QCoro::Task<std::optional<Supplier>> PurchaseOrderSheet::quickSupplier(QString typed)
{
    QPointer<PurchaseOrderSheet> self(this);
    QCoro::Task<std::optional<Supplier>> asking = askQuickSupplier(this, m_scope, std::move(typed));
    std::optional<Supplier> made = co_await std::move(asking);
    if (!self || !made)
        co_return std::nullopt;
    // The sheet's own list grows; the screen's stays as it was.
    m_suppliers.append(*made);
    for (Row &r : m_rows)
        bindSupplier(r);
    co_return made;
}

// Rows without a product are included, with product id and name left at their defaults, and the
// figures are passed on as typed. The key travels with each line so that place() can find the row
// again after its order went through.
QList<SheetLine> PurchaseOrderSheet::lines() const
{
    QList<SheetLine> out;
    for (const Row &r : m_rows) {
        SheetLine l;
        l.key = r.key;
        if (r.productValue) {
            l.productId = r.productValue->id;
            l.productName = r.productValue->name;
        }
        l.supplier = r.supplierValue;
        l.quantityText = r.qty->text();
        l.costText = r.cost->text();
        out.append(std::move(l));
    }
    return out;
}

// An empty product clears the choice but leaves the cost and supplier as they are. The index may
// be -1 from rowOf(), and is then ignored.
void PurchaseOrderSheet::pickProduct(int row, std::optional<Product> product)
{
    if (m_busy || row < 0 || row >= m_rows.size())
        return;
    Row &r = m_rows[row];
    r.productValue = product;
    bindProduct(r);
    if (product) {
        // Only a blank cost is filled, so a typed figure is kept. On a foreign sheet the cost is
        // divided by the rate: a cost price of 10 at rate 3 is 3.333 and is entered as 3.33.
        if (r.cost->text().trimmed().isEmpty() && product->costPrice > 0) {
            // The cost price is in the business currency; a foreign sheet
            // takes it at its rate, and without a rate it is left to be typed.
            const OrderTerms t = terms();
            if (!t.isForeign())
                r.cost->setText(QString::number(product->costPrice, 'f', 2));
            else if (t.rate > 0)
                r.cost->setText(QString::number(roundCents(product->costPrice / t.rate), 'f', 2));
        }
        if (!r.supplierValue) {
            r.supplierValue = defaultSupplierFor(*product, m_last, m_suppliers);
            bindSupplier(r);
        }
        // Choosing a product in the last row adds a new blank one, so there is always a next line
        // to fill. r must not be used after this, because appending can move the rows in memory.
        if (row == m_rows.size() - 1)
            appendRow();
    }
    refresh();
}

void PurchaseOrderSheet::pickSupplier(int row, std::optional<Supplier> supplier)
{
    if (m_busy || row < 0 || row >= m_rows.size())
        return;
    m_rows[row].supplierValue = std::move(supplier);
    bindSupplier(m_rows[row]);
    refresh();
}

// Needs no refresh() of its own: changing the text fires textChanged, which is connected to it.
// setCost() works the same way.
void PurchaseOrderSheet::setQuantity(int row, const QString &text)
{
    if (!m_busy && row >= 0 && row < m_rows.size())
        m_rows[row].qty->setText(text);
}

void PurchaseOrderSheet::setCost(int row, const QString &text)
{
    if (!m_busy && row >= 0 && row < m_rows.size())
        m_rows[row].cost->setText(text);
}

void PurchaseOrderSheet::addLine()
{
    if (m_busy)
        return;
    QWidget *row = appendRow().widget;
    refresh();
    // The new line takes the focus (its product first).
    row->show();
    ui::focusFirstField(row);
}

// The last remaining row is kept, so the sheet is never without a line to type in. The widget is
// deleted explicitly because Row holds only plain pointers, and removing it from the list would
// leave the widget on screen.
void PurchaseOrderSheet::removeLine(int row)
{
    if (m_busy || row < 0 || row >= m_rows.size() || m_rows.size() <= 1)
        return;
    delete m_rows[row].widget;
    m_rows.removeAt(row);
    refresh();
}

void PurchaseOrderSheet::setTransport(const QString &text)
{
    if (m_busy)
        return;
    if (m_transport)
        m_transport->edit()->setText(text);
    // Stored here as well because without the transport field there is no textChanged handler to
    // do it.
    m_transportText = text;
}

void PurchaseOrderSheet::setReference(const QString &text)
{
    if (m_busy)
        return;
    if (m_reference)
        m_reference->edit()->setText(text);
}

// The business currency is stored as a blank code, which is how terms() passes it on. The code is
// compared and copied first and moved only into setValue(), the last place that needs it.
void PurchaseOrderSheet::setCurrency(QString code, double rate)
{
    if (m_busy)
        return;
    m_currency = code == businessCurrency() ? QString() : code;
    m_rate = rate;
    if (m_pricedIn)
        m_pricedIn->setValue(std::move(code), rate);
    refresh();
}

// isVisible() is also false while a parent is hidden, so the text is blank when the sheet itself
// is not on screen, even if a notice is set.
QString PurchaseOrderSheet::notice() const
{
    return m_notice && m_notice->isVisible() ? m_notice->text() : QString();
}

void PurchaseOrderSheet::setNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void PurchaseOrderSheet::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Rebuilds the summary from scratch on each call and reapplies the lock, so it can be called after
// any change, in any state of the sheet.
void PurchaseOrderSheet::refresh()
{
    if (!m_placeTop)
        return;
    const QList<SupplierGroup> groups = bySupplier(lines());
    const int count = supplierCount(groups);
    QLayout *rows = m_summary->layout();
    // takeAt() hands over the layout item but does not delete the widget inside it, so both are
    // deleted, the widget first while the item can still name it.
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SupplierGroup &g : groups) {
        const int n = int(g.lines.size());
        auto *row = new QWidget(m_summary);
        row->setObjectName(QStringLiteral("groupRow"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        QLabel *what =
            g.supplier ? ui::label(tr("%1 - %2 line(s)").arg(format::isolated(g.supplier->name)).arg(n),
                                   ui::TextRole::body, row)
                       : ui::label(tr("%1 line(s) with no supplier yet").arg(n), ui::TextRole::error, row);
        // Supplier names are free text. As plain text, a name containing markup characters is
        // shown literally and not rendered.
        what->setTextFormat(Qt::PlainText);
        rl->addWidget(what, 1);
        rl->addWidget(ui::label(money(g.subtotal()), ui::TextRole::body, row));
        rows->addWidget(row);
    }
    m_summaryHeading->setVisible(!groups.isEmpty());
    m_summary->setVisible(!groups.isEmpty());
    m_total->setText(tr("Total %1").arg(money(sheetTotal(groups))));
    m_countText->setText(count == 0   ? tr("Add a product and a quantity to place an order")
                         : count == 1 ? tr("One supplier")
                                      : tr("%1 suppliers, one order each").arg(count));
    m_placeTop->setLabel(count < 2 ? tr("Place order") : tr("Place %1").arg(count));
    m_placeBottom->setLabel(count < 2 ? tr("Place order") : tr("Place %1 orders").arg(count));
    for (ui::BusyButton *b : {m_placeTop, m_placeBottom}) {
        b->setBusy(m_busy);
        b->setEnabled(!m_busy && count >= 1);
    }
    m_suggest->setEnabled(!m_busy);
    // While a run or a suggestion is under way the sheet is locked, so what
    // is sent is what is shown.
    for (QWidget *w : std::initializer_list<QWidget *>{m_lineBox, m_addLine, m_reference, m_transport, m_pricedIn,
                                                       m_deliverTo})
        if (w)
            w->setEnabled(!m_busy);
    // Matches the rule in removeLine() that one row stays. Enabling a button here does not break
    // the lock, because a child of the disabled m_lineBox stays disabled.
    for (Row &r : m_rows)
        r.remove->setEnabled(m_rows.size() > 1);
    if (m_transport)
        m_transport->setLabel(tr("Transport (%1)").arg(terms().isForeign() ? m_currency : businessCurrency()));
}

// Returns the first problem found, in row order, then transport, then rate. Rows without a product
// are skipped, so stray text there does not block placing. The rate test is written as a negation
// so that a value that is not a number fails it too.
std::optional<QString> PurchaseOrderSheet::unreadableField() const
{
    // A figure that does not read is never taken as 0.
    for (const Row &r : m_rows) {
        if (!r.productValue)
            continue;
        if (!readsAsNumber(r.qty->text()))
            return tr("The quantity of %1 is not a number.").arg(format::isolated(r.productValue->name));
        if (!readsAsNumber(r.cost->text()))
            return tr("The unit cost of %1 is not a number.").arg(format::isolated(r.productValue->name));
    }
    if (!readsAsNumber(m_transportText))
        return tr("The transport is not a number.");
    // A foreign order's costs are worth nothing in the books without a rate.
    if (terms().isForeign() && !(m_rate > 0))
        return tr("Enter the rate for %1.").arg(m_currency);
    return std::nullopt;
}

// A positive m_charged marks a run that stopped part-way after transport was charged. A sheet with
// only blank rows, nothing charged and no pending key does not count.
bool PurchaseOrderSheet::holdsWork() const
{
    return m_busy || m_charged > 0 ||
           std::any_of(m_keys.cbegin(), m_keys.cend(), [](const ActionKey &k) { return k.isPending(); }) ||
           std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.productValue.has_value(); });
}

// The checks run before the lock, so a refused press leaves the sheet open for editing. The loop
// reads g.supplier without testing it and so depends on placingProblem() to refuse groups without
// one. Orders go out one at a time, and the first failure ends the run with the later groups
// unsent.
QCoro::Task<> PurchaseOrderSheet::place()
{
    if (m_busy)
        co_return;
    const QList<SupplierGroup> groups = bySupplier(lines());
    if (const std::optional<QString> problem = placingProblem(groups)) {
        setNotice(*problem);
        co_return;
    }
    if (const std::optional<QString> problem = unreadableField()) {
        setNotice(*problem);
        co_return;
    }
    QPointer<PurchaseOrderSheet> self(this);
    setBusy(true);
    setNotice(QString());
    // Terms and shares are worked out once, before the first await, so the orders of one run agree
    // with each other. shares is read by the same index as groups.
    const OrderTerms t = terms();
    const QList<double> shares = transportShares(groups, fieldNumber(m_transportText), m_charged);
    PurchaseOrderService orders(m_scope.api(), m_scope.syncEngine());
    QStringList notes;
    QList<int> placedKeys;
    std::optional<QString> failure;
    for (int i = 0; i < groups.size(); ++i) {
        const SupplierGroup &g = groups[i];
        OrderPlacement placement{.terms = t, .group = g, .transportShare = shares[i]};
        // The key stays in m_keys after a failure, so the next press hands the same ActionKey to
        // the service for this supplier.
        QCoro::Task<PurchaseOrder> placing = orders.place(std::move(placement), m_keys[g.supplier->id]);
        auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) { failure = f.message; });
        const std::optional<PurchaseOrder> placed = co_await ui::guarded(this, std::move(placing), std::move(onFailure));
        if (!self)
            co_return;
        if (!placed)
            break;
        const PurchaseOrder &made = *placed;
        // The order's own shipping cost counts when it gives one, otherwise the share that was
        // sent. With transport 30 and a first order that took 20, m_charged is 20. If the second
        // order fails, the next press passes that 20 to transportShares().
        m_charged += made.shippingCostGiven ? made.shippingCost : shares[i];
        notes.append(tr("%1 (%2)").arg(made.purchaseNo, g.supplier->name));
        for (const SheetLine &l : g.lines)
            placedKeys.append(l.key);
    }
    if (!failure) {
        SnackBar::show(window(), notes.size() == 1
                                     ? tr("Order placed: %1. Receive it from History when it lands.").arg(notes.first())
                                     : tr("Orders placed: %1. Each arrives on its own and is received on its own.")
                                           .arg(notes.join(QStringLiteral(", "))));
        // Only the placed lines go: a line that could not be placed stays.
        for (int key : placedKeys) {
            // Looked up afresh for each key, because removing a row shifts the index of those
            // after it.
            const int row = rowOf(key);
            if (row >= 0) {
                delete m_rows[row].widget;
                m_rows.removeAt(row);
            }
        }
        if (m_rows.isEmpty())
            appendRow();
        if (m_reference)
            m_reference->edit()->clear();
        // The run is complete, so the next batch starts with no transport counted as charged.
        // After a partial failure the sum is kept for the retry.
        m_charged = 0;
        // Unlocks and redraws before the signal, so receivers find a sheet that is ready for use.
        // Nothing touches the members after the signal, as a receiver may react by closing the
        // sheet.
        setBusy(false);
        Q_EMIT placed();
        co_return;
    }
    if (notes.isEmpty()) {
        setNotice(*failure);
    } else {
        // Lines already ordered are taken off, so a retry does not order them again. The rest
        // stay, along with m_charged and the keys.
        for (int key : placedKeys) {
            const int row = rowOf(key);
            if (row >= 0) {
                delete m_rows[row].widget;
                m_rows.removeAt(row);
            }
        }
        if (m_rows.isEmpty())
            appendRow();
        // The failure's own full stop would double the sentence's.
        QString reason = *failure;
        // A reason of "No connection." becomes "then failed: No connection. The remaining
        // lines...", with one full stop supplied by the sentence around it.
        if (reason.endsWith(u'.'))
            reason.chop(1);
        setNotice(tr("Placed %1, then failed: %2. The remaining lines are still on this sheet.")
                      .arg(notes.join(QStringLiteral(", ")), reason));
    }
    setBusy(false);
}

} // namespace tandivo::purchasing
