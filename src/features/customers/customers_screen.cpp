/*
 * Shows the customer book and keeps it current. load() reads the whole book, has the rows prepared
 * on another thread, then gives them to the model and asks the list to show them; it runs at the
 * start, on refresh and retry, and after a save in a form opened here. Typing sets a row filter on
 * the list's proxy without reading anything again, so the filter outlives a reload. Adding and
 * editing both go through openForm(), which passes on the price tiers of the last successful load.
 */
#include "features/customers/customers_screen.h"

#include "features/customers/customer_form_screen.h"
#include "features/customers/customer_list_model.h"
#include "features/customers/customer_rows.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "services/customers/customer_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/list_page.h"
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

namespace {

// The book as the list shows it.
struct ShownBook
{
    QList<PricingCategory> tiers;
    CustomerListModel::Rows rows;
};

// A free coroutine: nothing of the screen is touched. The rows' search texts
// of tens of thousands of customers are made off the interface thread.
QCoro::Task<ShownBook> readBook(ApiClient &api)
{
    // Lives in the coroutine's frame, so the service is still there when loadBook() resumes after
    // a wait.
    CustomerService service(api);
    QCoro::Task<CustomerBook> loading = service.loadBook();
    CustomerBook book = co_await std::move(loading);
    ShownBook shown;
    shown.tiers = std::move(book.pricingCategories);
    // The customers are moved into the lambda and out again into rowsFor(), so the list is not
    // copied on its way to the other thread. The second move is why the lambda is mutable:
    // captures are const otherwise.
    QCoro::Task<CustomerListModel::Rows> making =
        runOffThread([customers = std::move(book.customers)]() mutable {
            return CustomerListModel::rowsFor(std::move(customers));
        });
    shown.rows = co_await std::move(making);
    co_return shown;
}

} // namespace

CustomersScreen::CustomersScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_model(new CustomerListModel(this)),
      m_list(new ui::RecordListView(QStringLiteral("customerList"), this)),
      m_search(new ui::SearchField(QStringLiteral("customerSearch"), this))
{
    setObjectName(QStringLiteral("customersScreen"));
    const ui::ListPageParts page =
        ui::layoutListPage(this, tr("Customers"), m_search, m_list, QStringLiteral("addCustomer"));
    QToolButton *refresh = page.bar->addAction(Glyph::refresh, QStringLiteral("refresh"), tr("Refresh (F5)"));
    page.add->setToolTip(tr("Add customer (Ctrl+N)"));

    m_search->setPlaceholderText(tr("Search name, phone, email or town"));
    m_list->setModel(m_model);
    m_list->setEmptyState(Glyph::people, tr("No customers yet"),
                          tr("Add your first customer to start tracking credit and pricing."),
                          tr("Add Customer"), [this] { openForm(std::nullopt); });
    m_list->setNoMatchesState(Glyph::searchOff, tr("No matches"),
                              tr("Nothing matches that search. Try part of a name or phone number."));
    m_list->setFailureTitle(tr("Could not load customers"));
    m_list->setFailurePrefix(tr("Could not load customers: "), ui::Prefix::exceptRefusals);
    // The header has sections only once a model is set, so this block must come after setModel().
    // Column 1 takes the width left over by column 0 (300, changeable by the user) and column 2
    // (200). Stretching the last section is turned off because it would override the 200.
    QHeaderView *header = m_list->table()->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, 300);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    header->resizeSection(2, 200);

    // The search shows only over a book that has customers.
    const auto showSearch = [this](ui::RecordListView::State state) {
        m_search->setVisible(state == ui::RecordListView::State::records ||
                             state == ui::RecordListView::State::noMatches);
    };
    connect(m_list, &ui::RecordListView::stateChanged, this, showSearch);
    connect(m_search, &QLineEdit::textChanged, this, &CustomersScreen::applySearch);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    // openForm() takes its customer by value, so a reload that replaces the model's rows does not
    // change the one being edited.
    ui::onRecordChosen(m_list, this, [this](int row) { openForm(m_model->at(row)); });
    connect(page.add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    connect(new QShortcut(QKeySequence::New, this), &QShortcut::activated, this,
            [this] { openForm(std::nullopt); });
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this,
            [this] { startDetached(load()); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is in this screen or a child of it; the default context
    // would take the key anywhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });

    // The connection above reports later changes only, so the state the list starts in is applied
    // by hand.
    showSearch(m_list->state());
    startDetached(load());
}

QCoro::Task<> CustomersScreen::load()
{
    // The user can leave the screen while the book loads; after the wait, members may be touched
    // only if this pointer is still set.
    QPointer<CustomersScreen> self(this);
    QCoro::Task<ShownBook> loading = readBook(m_scope.api());
    std::optional<ShownBook> book = co_await ui::loadForList(m_list, std::move(loading));
    // Without a book, the tiers and rows of the previous load stay together as they were.
    if (!self || !book)
        co_return;
    m_tiers = std::move(book->tiers);
    // Still filtered by what the search field holds.
    m_model->setRows(std::move(book->rows));
    m_list->showRecords();
}

// Runs at each change of the search text. "  Kofi " becomes the query "kofi"; blanks alone give an
// empty query, which removes the filter.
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
    // A list that is loading, failed or offline keeps showing that. The filter is already set on
    // the proxy, so it takes effect once load() shows the records.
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
    // The form keeps this callback and may call it when the screen is gone, hence the guarded
    // pointer instead of a plain this.
    QPointer<CustomersScreen> self(this);
    auto *form = new CustomerFormScreen(m_scope, CustomerFormArgs{.existing = std::move(existing),
                                                                  .pricingCategories = m_tiers,
                                                                  .onSaved = [self](const Customer &) {
                                                                      if (self)
                                                                          startDetached(self->load());
                                                                  }});
    nav->push(form);
}

} // namespace tandivo::customers
