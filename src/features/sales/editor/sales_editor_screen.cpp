/*
 * Runs the page where a sales document is entered or a recorded one is corrected. Edits to lines,
 * customer and payment come back as signals; those that touch the amounts end in refresh(), which
 * shows the totals and the balance again. The constructor builds the card, connects the parts and
 * starts loading customers and products, and once the products are there prefill() rebuilds the
 * source, if any. save() gathers the input for EditorSave, whose saved signal closes the page.
 */
#include "features/sales/editor/sales_editor_screen.h"

#include "features/sales/editor/correction_prefill.h"
#include "features/sales/editor/customer_choice.h"
#include "features/sales/editor/document_heading.h"
#include "features/sales/editor/editor_save.h"
#include "features/sales/editor/payment_block.h"
#include "features/sales/editor/sales_line_model.h"
#include "features/sales/editor/sales_line_table.h"
#include "features/sales/editor/sales_totals_block.h"
#include "features/sales/editor/save_check.h"

#include "services/catalog/catalog_provider.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/quick_add_product.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/form.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/rows.h"
#include "shared/ui/save_keys.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::sales {

SalesEditorScreen::SalesEditorScreen(AppScope &scope, const SalesEditorRoute &route, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_type(route.type), m_source(route.source), m_onSaved(route.onSaved),
      m_model(new SalesLineModel(this)), m_save(new EditorSave(scope, this, route.source))
{
    setObjectName(QStringLiteral("salesEditor"));
    const ui::FormPageParts page = ui::layoutFormPage(this, tr("New %1").arg(docLabel(m_type)), 1280);
    m_barSave = page.bar->addAction(Glyph::save, QStringLiteral("save"), tr("Save"));

    m_body = new QStackedWidget(this);
    m_body->addWidget(new EmptyState(Glyph::inventory, tr("No products available"),
                                     tr("Add products before raising an invoice.")));
    m_body->widget(0)->setObjectName(QStringLiteral("noProducts"));
    // Index 1 of the stack, after the empty state at 0; refresh() switches between them by these
    // numbers. buildCard() also creates the customer, table, totals and button members, so it must
    // run before the connections below use them.
    m_body->addWidget(buildCard());
    page.column->addWidget(m_body);
    page.column->addStretch(1);

    // Both Save buttons run save(); the form shows that it is saving on both.
    connect(m_save->form(), &ui::Form::savingChanged, this, [this](bool saving) {
        m_saveButton->setBusy(saving);
        m_barSave->setEnabled(!saving);
        m_barSave->setToolTip(saving ? tr("Saving...") : tr("Save"));
    });
    connect(m_save, &EditorSave::saved, this, &SalesEditorScreen::saved);
    connect(m_barSave, &QToolButton::clicked, this, [this] { startDetached(save()); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // The keys take the same path as the buttons; a press during a running save is turned away by
    // save() itself.
    ui::saveOnKeys(this, [this] { startDetached(save()); });
    // Escape leaves as the back button does: the form asks first when the
    // document holds what the user entered.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits the shortcut to focus within this page, so Escape pressed elsewhere in the window
    // does not close the document.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Ignored while a save runs; saved() leaves the page itself when the save succeeds.
        if (Navigator *nav = Navigator::of(this); nav && !m_save->isSaving())
            nav->pop();
    });

    // A walk-in, or a customer without a pricing category, gives the model no tier.
    connect(m_customer, &CustomerChoice::changed, this, [this](const std::optional<Customer> &c) {
        m_model->setTier(c ? c->pricingCategoryId : std::nullopt);
    });
    connect(m_model, &SalesLineModel::totalsChanged, this, &SalesEditorScreen::refresh);
    connect(&m_scope.settings(), &SettingsProvider::changed, this, &SalesEditorScreen::refresh);
    auto &catalog = m_scope.shared<catalog::CatalogProvider>();
    connect(&catalog, &catalog::CatalogProvider::changed, this, [this] {
        // Set before refresh(), which looks at the table's products to choose between the empty
        // state and the card.
        m_table->setProducts(productList());
        refresh();
    });

    // Shows whatever the catalogue already holds; loadProducts() sets the list again once loading
    // is done.
    m_table->setProducts(productList());
    refresh();
    trackChanges();
    // The two loads run side by side and may finish in either order. If the products come first,
    // prefill() asks for the customer by id and CustomerChoice remembers it until the customers
    // arrive.
    startDetached(m_customer->load());
    startDetached(loadProducts());
}

// Builds the card from top to bottom and stores its parts in members. m_payment is made only when
// the type is not a quotation, which is why the other methods test it before use.
QWidget *SalesEditorScreen::buildCard()
{
    auto *card = new ui::Card(this, QStringLiteral("salesCard"));
    card->column()->setSpacing(14);
    m_title = new DocumentTitle(m_type, card);
    card->add(m_title);

    auto *parties = new QWidget(card);
    auto *row = new QHBoxLayout(parties);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    m_customer = new CustomerChoice(m_scope, parties);
    row->addWidget(m_customer, 1);
    // The local day is taken once, so a page left open past midnight goes on showing the day it
    // was opened.
    m_facts = new DocumentFacts(m_type, m_scope.clock().now().toLocalTime().date(), parties);
    row->addWidget(m_facts, 0, Qt::AlignTop);
    card->add(parties);

    m_table = new SalesLineTable(m_model, card);
    m_table->setPickRows(m_scope.shared<ProductPickRows>());
    m_table->setQuickAdd([this](QString name) { return quickAdd(std::move(name)); });
    card->add(m_table);
    QPushButton *addLine = ui::addLineButton(m_table, QStringLiteral("addLine"), tr("Add a line"), card,
                                             [this] { m_model->addLine(); });
    card->add(ui::buttonRow({addLine}));

    m_totals = new SalesTotalsBlock(card);
    card->column()->addWidget(m_totals, 0, Qt::AlignRight);
    if (m_type != u"QUOTATION") {
        m_payment = new PaymentBlock(m_type == u"LAYBY", card);
        connect(m_payment, &PaymentBlock::amountChanged, this, [this](double amount) {
            // Stored before refresh(), which reads it for the balance: with a total of 100, typing
            // 30 brings the balance to 70.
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

// Gives the form one text that stands for what the user has entered, and tells it whenever part of
// that text may have changed. A new input on this page has to be added both to the state and to
// the connections, or edits to it go unnoticed.
void SalesEditorScreen::trackChanges()
{
    ui::Form *form = m_save->form();
    form->addState([this] {
        const std::optional<Customer> &c = m_customer->customer();
        // The separator keeps neighbouring parts apart: without it, "1" followed by "23" would
        // give the same text as "12" followed by "3".
        QString state = m_model->contentKey() + QChar(0x1d) + (c ? c->id : QString());
        // Uses the field's text, not m_amountPaid, because an amount carried over from the source
        // is not something the user typed.
        if (m_payment)
            state += QChar(0x1d) + m_payment->amountEdit()->text() + QChar(0x1d) + m_method;
        return state;
    });
    connect(m_model, &SalesLineModel::totalsChanged, form, &ui::Form::noteChange);
    // Covers edits that leave the totals as they were.
    connect(m_model, &QAbstractItemModel::dataChanged, form, &ui::Form::noteChange);
    connect(m_customer, &CustomerChoice::changed, form, &ui::Form::noteChange);
    if (m_payment) {
        connect(m_payment, &PaymentBlock::amountChanged, form, &ui::Form::noteChange);
        connect(m_payment, &PaymentBlock::methodChanged, form, &ui::Form::noteChange);
    }
}

const std::optional<Customer> &SalesEditorScreen::customer() const
{
    return m_customer->customer();
}

const QList<Customer> &SalesEditorScreen::customers() const
{
    return m_customer->customers();
}

// Goes through CustomerChoice so that its changed signal also sets the model's tier and notes the
// change on the form.
void SalesEditorScreen::setCustomer(std::optional<Customer> customer)
{
    m_customer->choose(std::move(customer));
}

// Asked of the provider at each call and not kept here, so callers have to fetch it again after a
// load or a change.
catalog::ProductList SalesEditorScreen::productList() const
{
    return m_scope.shared<catalog::CatalogProvider>().products();
}

// Brings the display in line with the settings, the model and the stored payment. Code that
// changes one of these without a signal has to call it afterwards.
void SalesEditorScreen::refresh()
{
    const BusinessSettings &settings = m_scope.settings().settings();
    m_body->setCurrentIndex(m_table->products().isEmpty() ? 0 : 1);
    m_title->setShopName(settings.shopName);
    m_facts->setCurrency(settings.currency);
    const double total = m_model->total();
    m_totals->showAmounts(settings.currency, m_model->subtotal(), m_model->taxTotal(), total);
    if (m_payment)
        m_payment->showAmounts(settings.currency, total, m_amountPaid, m_method);
}

QCoro::Task<> SalesEditorScreen::loadProducts()
{
    QPointer<SalesEditorScreen> self(this);
    // The catalogue the pull keeps: loaded once, off the interface thread,
    // and shared with the till.
    QCoro::Task<> loading = m_scope.shared<catalog::CatalogProvider>().ensureLoaded();
    // A failed load shows no message and ends here, leaving the page as it stands.
    const bool loaded = co_await ui::guarded(this, std::move(loading), ui::OnFailure::silent());
    if (!self || !loaded)
        co_return;
    m_table->setProducts(productList());
    refresh();
    // Comes after the products are set, since the recorded lines are rebuilt from them.
    prefill();
}

void SalesEditorScreen::prefill()
{
    const catalog::ProductList products = productList();
    if (!m_source || m_prefilled || products.isEmpty())
        return;
    Prefill rebuilt = prefillFrom(*m_source, products);
    // Handed over before the early return, so the correction dialog gets the dropped lines even
    // when none could be rebuilt.
    m_save->setDropped(rebuilt.dropped);
    if (rebuilt.lines.isEmpty())
        return;
    // Set once lines have been rebuilt, so a later call cannot overwrite what the user has changed
    // since.
    m_prefilled = true;
    m_model->setLines(std::move(rebuilt.lines));
    // Priced for the customer's tier from here on; the rebuilt prices count as typed.
    // Without the customers the document keeps its own customer all the same,
    // never becoming a walk-in's.
    m_customer->chooseId(m_source->customerId, m_source->customer.value_or(Customer{}));
    // The carried amount counts until the user types in the payment field.
    m_amountPaid = m_source->amountPaid;
    // m_amountPaid was just set without a signal, so the balance is brought up to date here.
    refresh();
    // The rebuilt document is where the user starts: leaving it unchanged asks nothing.
    m_save->form()->markClean();
}

// Reached from both buttons and the save keys. The input is gathered once, before EditorSave runs
// its checks and asks for a correction's reason.
QCoro::Task<> SalesEditorScreen::save()
{
    // A number that does not read is never sent as the line reads it: the
    // field shows it, with its problem, until it is mended.
    if (m_save->isSaving())
        co_return;
    if (const std::optional<QString> problem = m_table->revealProblem()) {
        // Stops before any input is gathered, so EditorSave is not called and no reason is asked.
        showErrorSnackBar(this, *problem);
        co_return;
    }
    // Locals, not temporaries of the co_await expression (g++ 12 destroys those twice).
    SaveInput input{.type = m_type,
                    .lines = m_model->lines(),
                    .customer = m_customer->customer(),
                    .amountPaid = m_amountPaid,
                    .method = m_method,
                    .branchId = m_scope.session().branchId()};
    QCoro::Task<> saving = m_save->save(std::move(input));
    co_await std::move(saving);
}

void SalesEditorScreen::saved(bool queued)
{
    // Shown on the window and not on this page, because the page is popped next.
    if (queued)
        SnackBar::show(window(), tr("No connection — saved on this device and sent when the line returns."));
    // Copied to a local because the pop may destroy this page and m_onSaved with it; no member may
    // be used after that.
    const std::function<void()> onSaved = m_onSaved;
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
    // Called after the pop, so a page opened by the callback is not the one that gets popped.
    if (onSaved)
        onSaved();
}

// Gives the product that was made, or none when nothing was made or this page was destroyed during
// the wait.
QCoro::Task<std::optional<Product>> SalesEditorScreen::quickAdd(QString name)
{
    QPointer<SalesEditorScreen> self(this);
    // The new product joins the catalogue (and its table) as the service
    // made it, so that every picker and the till offer it at once.
    catalog::CatalogProvider *catalog = &m_scope.shared<catalog::CatalogProvider>();
    // The callback captures the provider and not this page, so the product still joins the
    // catalogue if the page closes meanwhile. The upsert is started without being waited for, and
    // the product returned below does not depend on it having finished.
    QuickAddOptions options{.clock = &m_scope.clock(), .onCreated = [catalog](const boost::json::object &made) {
                                startDetached(catalog->upsert({made}));
                            }};
    QCoro::Task<std::optional<Product>> adding =
        quickAddProduct(this, m_scope.api(), std::move(name), std::move(options));
    std::optional<Product> product = co_await std::move(adding);
    // self is tested before refresh(), which touches the page's widgets.
    if (!self || !product)
        co_return std::nullopt;
    refresh();
    co_return product;
}

} // namespace tandivo::sales
