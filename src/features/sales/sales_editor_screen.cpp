/*
 * Edits one sales document and sends it as a new document, a quotation update or a correction,
 * depending on the source it was opened with. The constructor builds the page, shows whatever the
 * till's catalogue already holds, then starts loading customers and products, which may finish in
 * either order. Line, payment, settings and catalogue changes lead to refresh(), which redraws
 * from the model and members. Saving runs from save(), which checks and fills m_pending, through
 * the form to send(), and on success to saved(). Coroutines here hold a QPointer to the page
 * wherever they touch it after a wait.
 */
#include "features/sales/sales_editor_screen.h"

#include "features/sales/correction_dialog.h"
#include "features/sales/correction_prefill.h"
#include "features/sales/payment_block.h"
#include "features/sales/sales_line_model.h"
#include "features/sales/sales_line_table.h"
#include "features/sales/sales_totals_block.h"
#include "features/sales/save_check.h"

#include "features/pos/catalog_provider.h"

#include "core/async.h"
#include "services/customers/customer_service.h"
#include "services/products/product_service.h"
#include "services/sales/sales_document_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/quick_add_product.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/form.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::sales {

namespace {

// Missing fields still take a place in the join: phone "024", no mobile and company "Shop" give
// "024", two spaces, "Shop".
QString customerSearchText(const Customer &c)
{
    return QStringList{c.phone.value_or(QString()), c.mobile.value_or(QString()),
                       c.companyName.value_or(QString())}
        .join(QLatin1Char(' '));
}

// The first field present wins, in the order phone, mobile, company name; with none of them the
// subtitle is empty.
QString customerSubtitle(const Customer &c)
{
    for (const std::optional<QString> &v : {c.phone, c.mobile, c.companyName}) {
        if (v)
            return *v;
    }
    return {};
}

} // namespace

SalesEditorScreen::SalesEditorScreen(AppScope &scope, const SalesEditorRoute &route, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_type(route.type), m_source(route.source), m_onSaved(route.onSaved),
      m_model(new SalesLineModel(this)), m_form(new ui::Form(this))
{
    setObjectName(QStringLiteral("salesEditor"));
    const ui::FormPageParts page = ui::layoutFormPage(this, tr("New %1").arg(docLabel(m_type)), 1280);
    m_bar = page.bar;
    m_barSave = m_bar->addAction(Glyph::save, QStringLiteral("save"), tr("Save"));

    m_body = new QStackedWidget(this);
    // The page order is fixed: refresh() selects index 0 for this notice and index 1 for the card.
    m_body->addWidget(new EmptyState(Glyph::inventory, tr("No products available"),
                                     tr("Add products before raising an invoice.")));
    m_body->widget(0)->setObjectName(QStringLiteral("noProducts"));
    // buildCard() creates m_table, m_totals and m_saveButton, so it must run before the
    // connections and the first refresh() below.
    m_body->addWidget(buildCard());
    page.column->addWidget(m_body);
    page.column->addStretch(1);

    // The checks and a correction's reason come before the form's save: both
    // buttons run save(), and the form only shows that it is saving.
    m_form->setSaveAction([this] { return send(); });
    connect(m_form, &ui::Form::savingChanged, this, [this](bool saving) {
        m_saveButton->setBusy(saving);
        m_barSave->setEnabled(!saving);
        m_barSave->setToolTip(saving ? tr("Saving...") : tr("Save"));
    });
    connect(m_form, &ui::Form::saved, this, &SalesEditorScreen::saved);
    connect(m_barSave, &QToolButton::clicked, this, [this] { startDetached(save()); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { startDetached(save()); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Escape is ignored while a save runs, so the page is not closed under a request whose
        // result it still has to report.
        if (Navigator *nav = Navigator::of(this); nav && !m_form->isSaving())
            nav->pop();
    });

    connect(m_model, &SalesLineModel::totalsChanged, this, &SalesEditorScreen::refresh);
    connect(&m_scope.settings(), &SettingsProvider::changed, this, &SalesEditorScreen::refresh);
    auto &catalog = m_scope.shared<pos::CatalogProvider>();
    connect(&catalog, &pos::CatalogProvider::changed, this, [this] {
        // While m_products is empty the table lives on the catalogue, so it needs the new list.
        // Once the service's products are in, a catalogue change no longer replaces them.
        if (m_products.isEmpty())
            m_table->setProducts(productList());
        refresh();
    });

    // The table gets its products before refresh(), which reads them back to choose between the
    // notice and the card.
    m_table->setProducts(productList());
    refreshCustomers();
    refresh();
    // The loads start last, when every widget they update exists. None waits for another, so
    // prefill() and loadCustomers() each handle the other not having finished.
    startDetached(catalog.load());
    startDetached(loadCustomers());
    startDetached(loadProducts());
}

QWidget *SalesEditorScreen::buildCard()
{
    auto *card = new ui::Card(this, QStringLiteral("salesCard"));
    card->column()->setSpacing(14);
    card->add(buildHeader());

    auto *parties = new QWidget(card);
    auto *row = new QHBoxLayout(parties);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto *who = new QWidget(parties);
    auto *whoColumn = new QVBoxLayout(who);
    whoColumn->setContentsMargins(0, 0, 0, 0);
    whoColumn->addWidget(ui::label(tr("Customer"), ui::TextRole::label, who));
    auto *pickRow = new QHBoxLayout;
    m_customerPicker = new SearchPickerField(who);
    m_customerPicker->setObjectName(QStringLiteral("customerPicker"));
    m_customerPicker->setHint(tr("Walk-in — type a name or phone"));
    m_customerPicker->setNoneLabel(tr("Walk-in (no customer)"));
    pickRow->addWidget(m_customerPicker, 1);
    auto *newCustomer = new QToolButton(who);
    newCustomer->setObjectName(QStringLiteral("newCustomer"));
    newCustomer->setIcon(icons::icon(Glyph::personAdd, 22, ui::color(ui::ColorRole::primary)));
    newCustomer->setIconSize(QSize(22, 22));
    newCustomer->setAutoRaise(true);
    newCustomer->setToolTip(tr("New customer"));
    connect(newCustomer, &QToolButton::clicked, this, &SalesEditorScreen::addCustomer);
    pickRow->addWidget(newCustomer);
    whoColumn->addLayout(pickRow);
    row->addWidget(who, 1);

    auto *facts = new QWidget(parties);
    auto *grid = new QGridLayout(facts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    const QString terms = m_type == u"LAYBY" ? tr("Instalments") : tr("Due on receipt");
    // Left empty here, like the shop name in the header; refresh() fills both from the settings
    // and again whenever those change.
    m_currency = ui::label(QString(), ui::TextRole::body, facts, QStringLiteral("currency"));
    const std::pair<QString, QWidget *> rows[] = {
        {tr("Date"), ui::label(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                               ui::TextRole::body, facts, QStringLiteral("date"))},
        {tr("Payment Terms"), ui::label(terms, ui::TextRole::body, facts, QStringLiteral("paymentTerms"))},
        {tr("Currency"), m_currency}};
    int r = 0;
    for (const auto &[caption, value] : rows) {
        grid->addWidget(ui::label(caption, ui::TextRole::label, facts), r, 0);
        grid->addWidget(value, r, 1);
        ++r;
    }
    row->addWidget(facts, 0, Qt::AlignTop);
    card->add(parties);

    m_table = new SalesLineTable(m_model, card);
    m_table->setQuickAdd([this](QString name) { return quickAdd(std::move(name)); });
    card->add(m_table);
    QPushButton *addLine =
        ui::button(ui::ButtonRole::text, QStringLiteral("addLine"), tr("Add a line"), card, Glyph::add);
    connect(addLine, &QPushButton::clicked, m_model, &SalesLineModel::addLine);
    card->add(ui::buttonRow({addLine}));

    m_totals = new SalesTotalsBlock(card);
    card->column()->addWidget(m_totals, 0, Qt::AlignRight);
    // A quotation takes no payment, so m_payment stays null for it and must be tested before use,
    // as refresh() does.
    if (m_type != u"QUOTATION") {
        m_payment = new PaymentBlock(m_type == u"LAYBY", card);
        connect(m_payment, &PaymentBlock::amountChanged, this, [this](double amount) {
            // The member is set before refresh(), which hands the amount back to the block; the
            // other way round the block would be given the old figure.
            m_amountPaid = amount;
            refresh();
        });
        connect(m_payment, &PaymentBlock::methodChanged, this, [this](const QString &method) {
            m_method = method;
            refresh();
        });
        card->column()->addWidget(m_payment, 0, Qt::AlignRight);
    }

    m_saveButton =
        new ui::BusyButton(QStringLiteral("saveDocument"), tr("Save %1").arg(docLabel(m_type)), card);
    m_saveButton->setBusyLabel(tr("Saving..."));
    card->add(m_saveButton);
    return card;
}

QWidget *SalesEditorScreen::buildHeader()
{
    auto *head = new QWidget(this);
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_shopName = ui::label(QString(), ui::TextRole::headline, head, QStringLiteral("shopName"));
    column->addWidget(m_shopName);
    column->addWidget(ui::label(docLabel(m_type), ui::TextRole::caption, head, QStringLiteral("docLabel")));
    column->addWidget(ui::label(tr("Draft"), ui::TextRole::headline, head));
    return head;
}

// The service's products take precedence, and the catalogue stands in while there are none. An
// empty answer from the service therefore also falls back to the catalogue.
QList<Product> SalesEditorScreen::productList() const
{
    return m_products.isEmpty() ? m_scope.shared<pos::CatalogProvider>().products() : m_products;
}

// Redraws everything that depends on settings, products, lines or payment, and changes none of
// them, so it can be called after any change. Callers that change the products must give them to
// the table first.
void SalesEditorScreen::refresh()
{
    const BusinessSettings &settings = m_scope.settings().settings();
    m_body->setCurrentIndex(m_table->products().isEmpty() ? 0 : 1);
    m_shopName->setText(settings.shopName);
    m_currency->setText(settings.currency);
    const double total = m_model->total();
    m_totals->showAmounts(settings.currency, m_model->subtotal(), m_model->taxTotal(), total);
    if (m_payment)
        m_payment->showAmounts(settings.currency, total, m_amountPaid, m_method);
}

// Hands the picker the whole list and the current choice again, so it must follow every change to
// m_customers or m_customer. A choice made in the picker comes back through setCustomer().
void SalesEditorScreen::refreshCustomers()
{
    m_customerPicker->setOptions<Customer>(
        m_customers, m_customer,
        {.labelOf = [](const Customer &c) { return c.name; },
         .searchTextOf = customerSearchText,
         .subtitleOf = customerSubtitle,
         .onChanged = [this](std::optional<Customer> c) { setCustomer(std::move(c)); },
         .onCreate = {}});
}

void SalesEditorScreen::setCustomer(std::optional<Customer> customer)
{
    m_customer = std::move(customer);
    // A walk-in clears the tier, so that the previous customer's price category does not stay on
    // the lines.
    m_model->setTier(m_customer ? m_customer->pricingCategoryId : std::nullopt);
    refreshCustomers();
}

// Prefers the service's customers and falls back to the catalogue's. If the request fails and the
// catalogue had none either, the picker is left as it is.
QCoro::Task<> SalesEditorScreen::loadCustomers()
{
    // Read before the request, so the fallback is what the catalogue held when loading began.
    const QList<Customer> remembered = m_scope.shared<pos::CatalogProvider>().customers();
    QPointer<SalesEditorScreen> self(this);
    CustomerService service(m_scope.api());
    QCoro::Task<QList<Customer>> loading = service.list();
    std::optional<QList<Customer>> loaded =
        co_await ui::guarded(this, std::move(loading), ui::OnFailure::silent());
    // The page may have been closed during the wait, so no member may be touched before this test.
    if (!self)
        co_return;
    if (loaded)
        m_customers = std::move(*loaded);
    else if (!remembered.isEmpty())
        m_customers = remembered;
    else
        co_return;
    // Covers the products arriving first: prefill() then knew the source's customer id but had no
    // customers to look it up in. A customer chosen in the meantime is kept.
    if (m_sourceCustomerId && !m_customer) {
        for (const Customer &c : m_customers) {
            if (c.id == *m_sourceCustomerId) {
                m_customer = c;
                break;
            }
        }
    }
    refreshCustomers();
}

// prefill() is called only from here, because a source's lines are rebuilt against the service's
// products. When the request fails, the table keeps the catalogue's list.
QCoro::Task<> SalesEditorScreen::loadProducts()
{
    QPointer<SalesEditorScreen> self(this);
    ProductService service(m_scope.api());
    QCoro::Task<QList<Product>> loading = service.list();
    std::optional<QList<Product>> loaded =
        co_await ui::guarded(this, std::move(loading), ui::OnFailure::silent());
    if (!self || !loaded)
        co_return;
    m_products = std::move(*loaded);
    m_table->setProducts(productList());
    refresh();
    prefill();
}

// Fills the editor from the source document, at most once: without the m_prefilled test a later
// call would overwrite what the user has entered.
void SalesEditorScreen::prefill()
{
    if (!m_source || m_prefilled || m_products.isEmpty())
        return;
    Prefill rebuilt = prefillFrom(*m_source, m_products);
    // Kept even when no line could be rebuilt, since save() passes the dropped lines to the
    // question for a reason.
    m_dropped = rebuilt.dropped;
    // With nothing rebuilt the lines, customer and payment stay untouched, and m_prefilled stays
    // false.
    if (rebuilt.lines.isEmpty())
        return;
    m_prefilled = true;
    m_model->setLines(std::move(rebuilt.lines));
    // Remembered as well as looked up below: if the customers have not come yet, loadCustomers()
    // makes the choice when they do.
    m_sourceCustomerId = m_source->customerId;
    m_customer.reset();
    if (m_sourceCustomerId) {
        for (const Customer &c : m_customers) {
            if (c.id == *m_sourceCustomerId) {
                m_customer = c;
                break;
            }
        }
    }
    // The carried amount counts until the user types in the payment field.
    m_amountPaid = m_source->amountPaid;
    refreshCustomers();
    refresh();
}

QCoro::Task<> SalesEditorScreen::save()
{
    if (m_form->isSaving())
        co_return;
    const SaveCheck check = checkSave(SaveInput{.type = m_type,
                                                .lines = m_model->lines(),
                                                .customer = m_customer,
                                                .amountPaid = m_amountPaid,
                                                .method = m_method,
                                                .branchId = m_scope.session().branchId()});
    // A refusal ends the save before the form starts, so the buttons never turn busy and nothing
    // entered is lost.
    if (check.refusal) {
        showErrorSnackBar(this, *check.refusal);
        co_return;
    }
    // Cleared on each attempt, so a reason given for an earlier save that failed is not sent again
    // unasked.
    m_reason.reset();
    // Correcting an invoice or a lay-by needs a reason; a new document and the edit of a quotation
    // go straight on.
    if (m_source && m_source->type != u"QUOTATION") {
        QPointer<SalesEditorScreen> self(this);
        QCoro::Task<std::optional<QString>> asking = askCorrectionReason(this, m_source->orderNo, m_dropped);
        std::optional<QString> reason = co_await std::move(asking);
        // No reason means the question was dismissed, and then nothing is sent.
        if (!self || !reason)
            co_return;
        m_reason = std::move(reason);
    }
    // m_pending must be complete before the form's save, because send() takes no arguments and
    // reads the draft from there.
    m_pending = check.draft;
    m_pending.reason = m_reason;
    co_await m_form->save();
}

// Runs as the form's save action. The service is a local of the coroutine, so it lives until the
// request has finished even if the page is closed meanwhile.
QCoro::Task<> SalesEditorScreen::send()
{
    QPointer<SalesEditorScreen> self(this);
    SalesDocumentService service(m_scope.api(), m_scope.syncEngine());
    // Reset first, since only a new document can be queued and a value from an earlier attempt
    // would make saved() show the wrong message.
    m_queued = false;
    if (!m_source) {
        const Submitted how = co_await service.create(m_pending);
        // Written only if the page still exists; saved() reads it to tell a queued document from a
        // sent one.
        if (self)
            m_queued = how == Submitted::queued;
    } else if (m_source->type == u"QUOTATION") {
        co_await service.updateQuotation(m_source->id, m_pending);
    } else {
        co_await service.correct(m_source->id, m_pending);
    }
}

void SalesEditorScreen::saved()
{
    // Shown on the window and not on this page, which is popped just below.
    if (m_queued)
        SnackBar::show(window(), tr("No connection — saved on this device and sent when the line returns."));
    // Copied out before the pop, so that the call after it does not depend on this page's members.
    // The opener is called last, when its own page is back in front.
    const std::function<void()> onSaved = m_onSaved;
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
    if (onSaved)
        onSaved();
}

void SalesEditorScreen::addCustomer()
{
    QPointer<SalesEditorScreen> self(this);
    openRoute(this, m_scope,
              NewCustomerRoute{.initialName = QString(), .onSaved = [self](const Customer &c) {
                                   // The customer form can report back after this editor has gone,
                                   // in which case there is nothing to update.
                                   if (!self)
                                       return;
                                   self->m_customers.append(c);
                                   // Ignoring case, "bright" lands between "Alpha" and "Cedar" and
                                   // not after both. The sort is stable and the new customer was
                                   // appended, so it follows an existing one of the same name.
                                   std::stable_sort(self->m_customers.begin(), self->m_customers.end(),
                                                    [](const Customer &a, const Customer &b) {
                                                        return a.name.compare(b.name, Qt::CaseInsensitive) <
                                                               0;
                                                    });
                                   // Also refreshes the picker, so the enlarged list and the new
                                   // choice appear together.
                                   self->setCustomer(c);
                               }});
}

// Creates a product for a name typed in the line table. The result is empty when the page has gone
// or no product was created.
QCoro::Task<std::optional<Product>> SalesEditorScreen::quickAdd(QString name)
{
    QPointer<SalesEditorScreen> self(this);
    QCoro::Task<std::optional<Product>> adding = quickAddProduct(this, m_scope.api(), std::move(name));
    std::optional<Product> product = co_await std::move(adding);
    if (!self || !product)
        co_return std::nullopt;
    // From the list the pickers show, so a catalogue fallback is kept.
    QList<Product> products = productList();
    products.append(*product);
    // From here on m_products is not empty, so productList() returns this list and later catalogue
    // changes leave the table alone.
    m_products = std::move(products);
    // The table must know the product before it is returned, as its caller is the table's own
    // quick add.
    m_table->setProducts(m_products);
    refresh();
    co_return product;
}

} // namespace tandivo::sales
