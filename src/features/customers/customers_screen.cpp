#include "features/customers/customers_screen.h"

#include "features/customers/customer_form_screen.h"
#include "features/customers/customer_list_model.h"
#include "features/customers/customer_rows.h"

#include "core/async.h"
#include "services/customers/customer_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/buttons.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_proxy.h"
#include "shared/ui/search_field.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::customers {

CustomersScreen::CustomersScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_model(new CustomerListModel(this)),
      m_list(new ui::RecordListView(QStringLiteral("customerList"), this)),
      m_search(new ui::SearchField(QStringLiteral("customerSearch"), this))
{
    setObjectName(QStringLiteral("customersScreen"));
    auto *bar = new AppBar(tr("Customers"), this);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refresh"), tr("Refresh (F5)"));

    m_search->setPlaceholderText(tr("Search name, phone, email or town"));
    m_list->setModel(m_model);
    m_list->setEmptyState(Glyph::people, tr("No customers yet"),
                          tr("Add your first customer to start tracking credit and pricing."),
                          tr("Add Customer"), [this] { openForm(std::nullopt); });
    m_list->setNoMatchesState(Glyph::searchOff, tr("No matches"),
                              tr("Nothing matches that search. Try part of a name or phone number."));
    m_list->setFailureTitle(tr("Could not load customers"));
    m_list->setFailurePrefix(tr("Could not load customers: "), ui::Prefix::exceptRefusals);
    QHeaderView *header = m_list->table()->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, 300);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    header->resizeSection(2, 200);

    m_add = ui::button(ui::ButtonRole::filled, QStringLiteral("addCustomer"), QString(), this, Glyph::add);
    m_add->setToolTip(tr("Add customer (Ctrl+N)"));
    m_add->setFixedSize(56, 56);
    m_add->setIconSize(QSize(28, 28));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(8);
    body->addWidget(m_search);
    body->addWidget(m_list, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    // The search shows only over a book that has customers.
    const auto showSearch = [this](ui::RecordListView::State state) {
        m_search->setVisible(state == ui::RecordListView::State::records ||
                             state == ui::RecordListView::State::noMatches);
    };
    connect(m_list, &ui::RecordListView::stateChanged, this, showSearch);
    connect(m_search, &QLineEdit::textChanged, this, &CustomersScreen::applySearch);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    // A click opens the customer, as Enter and a double click do.
    connect(m_list, &ui::RecordListView::recordActivated, this,
            [this](int row) { openForm(m_model->at(row)); });
    connect(m_list->table(), &QTableView::clicked, this,
            [this](const QModelIndex &index) { openForm(m_model->at(m_list->sourceRow(index.row()))); });
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    connect(new QShortcut(QKeySequence::New, this), &QShortcut::activated, this,
            [this] { openForm(std::nullopt); });
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this,
            [this] { startDetached(load()); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });

    showSearch(m_list->state());
    placeAddButton();
    startDetached(load());
}

QCoro::Task<> CustomersScreen::load()
{
    QPointer<CustomersScreen> self(this);
    const int ticket = m_list->beginLoad();
    CustomerService service(m_scope.api());
    std::optional<CustomerBook> book;
    std::exception_ptr error;
    try {
        book = co_await service.loadBook();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !m_list->isCurrentLoad(ticket))
        co_return;
    if (error) {
        m_list->showFailure(error);
        co_return;
    }
    m_tiers = std::move(book->pricingCategories);
    // Still filtered by what the search field holds.
    m_model->setCustomers(std::move(book->customers));
    m_list->showRecords();
}

void CustomersScreen::applySearch()
{
    const QString query = searchQuery(m_search->text());
    ui::RecordProxyModel *proxy = m_list->proxy();
    if (query.isEmpty()) {
        proxy->setRowFilter({});
    } else {
        CustomerListModel *model = m_model;
        proxy->setRowFilter([model, query](int row) { return model->matches(row, query); });
    }
    const ui::RecordListView::State state = m_list->state();
    if (state != ui::RecordListView::State::loading && state != ui::RecordListView::State::failed &&
        state != ui::RecordListView::State::offline)
        m_list->showRecords();
}

void CustomersScreen::openForm(std::optional<Customer> existing)
{
    Navigator *nav = Navigator::of(this);
    // One form at a time: a click and an activation of the same row are one action.
    if (!nav || nav->top() != this)
        return;
    QPointer<CustomersScreen> self(this);
    auto *form = new CustomerFormScreen(m_scope, CustomerFormArgs{.existing = std::move(existing),
                                                                  .pricingCategories = m_tiers,
                                                                  .onSaved = [self](const Customer &) {
                                                                      if (self)
                                                                          startDetached(self->load());
                                                                  }});
    nav->push(form);
}

void CustomersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void CustomersScreen::placeAddButton()
{
    // Floats over the list's lower right corner in every state.
    m_add->move(width() - m_add->width() - 32, height() - m_add->height() - 28);
    m_add->raise();
}

} // namespace tandivo::customers
