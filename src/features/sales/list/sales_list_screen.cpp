/*
 * Runs the sales list page: it loads documents for the current search, keeps them all in m_orders
 * and shows a filtered part through the model. A new search goes back to the service, while a
 * change of tab or of the closed toggle only filters the held documents again through
 * showDocuments(). Pages are opened through leaveFor(), which arms a flag that pageShown() uses to
 * reload on return. Loads are detached coroutines, so load() must check that the screen still
 * exists after its await. Large lists that are replaced or dropped are handed to another thread to
 * be freed.
 */
#include "features/sales/list/sales_list_screen.h"

#include "features/sales/list/sales_list_load.h"
#include "features/sales/list/sales_list_model.h"
#include "features/sales/list/sales_list_rules.h"
#include "features/sales/payments/receive_payment_screen.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "services/sales/sales_documents_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/search_field.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// Freeing tens of thousands of documents takes longer than a frame lasts.
void letGo(QList<SalesOrder> documents)
{
    // Takes the list by value, so callers move it in or pass a copy. Up to 1000 documents are
    // simply freed here as the parameter ends; 1001 or more go to the other thread. Memory is
    // freed only if no other copy shares it.
    if (documents.size() > 1000)
        releaseOffThread(std::move(documents));
}

} // namespace

SalesListScreen::SalesListScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_model(new SalesListModel(this)),
      m_list(new ui::RecordListView(QStringLiteral("salesList"), this)),
      m_search(new ui::SearchField(QStringLiteral("salesSearch"), this)),
      m_tabs(new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("salesTabs"), this))
{
    setObjectName(QStringLiteral("salesListScreen"));
    const ui::ListPageParts page =
        ui::layoutListPage(this, tr("Sales"), m_search, m_list, QStringLiteral("salesNewDocument"));
    m_add = page.add;
    QToolButton *receive = page.bar->addAction(Glyph::payments, QStringLiteral("salesReceivePayment"));
    receive->setText(tr("Receive Payment"));
    receive->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QToolButton *refund =
        page.bar->addAction(Glyph::assignmentReturn, QStringLiteral("salesRefund"), tr("Refund a sale"));

    m_search->setPlaceholderText(tr("Search by invoice number or customer name"));
    // The chip's key is the document type, which currentTab() looks up again and the load uses as
    // its filter.
    for (const SalesTab &tab : salesTabs())
        m_tabs->addChip(tab.type, tab.label);
    m_toggleClosed = ui::button(ui::ButtonRole::text, QStringLiteral("salesToggleClosed"), QString(), this);
    m_toggleClosed->hide();

    m_list->setModel(m_model);
    m_list->setFailureTitle(tr("Could not load sales orders"));
    m_list->setFailurePrefix(tr("Could not load sales orders: "), ui::Prefix::exceptRefusals);
    QHeaderView *header = m_list->table()->horizontalHeader();
    header->setSectionResizeMode(SalesListModel::number, QHeaderView::Interactive);
    header->resizeSection(SalesListModel::number, 180);
    header->resizeSection(SalesListModel::badge, 130);
    // The customer column takes the spare width, while the others keep the sizes set here.
    header->setSectionResizeMode(SalesListModel::details, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    header->resizeSection(SalesListModel::amount, 160);

    // The tabs and the cancelled toggle between the search and the list.
    auto *tabsRow = new QHBoxLayout;
    tabsRow->addWidget(m_tabs);
    tabsRow->addStretch(1);
    tabsRow->addWidget(m_toggleClosed);
    page.body->insertLayout(1, tabsRow);

    connect(m_search, &ui::SearchField::searchRequested, this, &SalesListScreen::searchFor);
    connect(m_tabs, &ui::FilterChips::changed, this, [this] { showDocuments(); });
    connect(m_toggleClosed, &QPushButton::clicked, this, [this] {
        m_showClosed = !m_showClosed;
        showDocuments();
    });
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    ui::onRecordChosen(m_list, this, [this](int row) { openDocument(row); });
    connect(m_add, &QPushButton::clicked, this, &SalesListScreen::openEditor);
    connect(new QShortcut(QKeySequence::New, this), &QShortcut::activated, this,
            &SalesListScreen::openEditor);
    connect(receive, &QToolButton::clicked, this, [this] {
        leaveFor([this] {
            if (Navigator *nav = Navigator::of(this))
                nav->push(new ReceivePaymentScreen(m_scope));
        });
    });
    connect(refund, &QToolButton::clicked, this,
            [this] { leaveFor([this] { openRoute(this, m_scope, RefundRoute{}); }); });

    // Run before the load so that the add button has its tooltip for the starting tab without
    // waiting for an answer.
    showDocuments();
    startDetached(load());
}

SalesListScreen::~SalesListScreen()
{
    // The model is a child of this widget, and Qt deletes children only after this body has run,
    // so it can still be read here.
    letGo(std::move(m_orders));
    letGo(m_model->records()); // a copy: the model's own goes with it, so this is the last
}

QCoro::Task<> SalesListScreen::load()
{
    // The screen may be closed while the load is waiting. The pointer turns null then, and no
    // member may be touched after the await until it has been checked.
    QPointer<SalesListScreen> self(this);
    m_toggleClosed->hide();
    // Safe to hold across the await, because it refers to the static tab table.
    const SalesTab &tab = currentTab();
    QCoro::Task<LoadedDocuments> loading = readDocuments(m_scope.api(), m_query, tab.type, m_showClosed);
    std::optional<LoadedDocuments> loaded = co_await ui::loadForList(m_list, std::move(loading));
    if (!self || !loaded)
        co_return;
    // The held documents are replaced only once an answer is here, so an early return above leaves
    // the old ones in place.
    letGo(std::exchange(m_orders, std::move(loaded->orders)));
    // Picked for the tab shown when the load began; one chosen meanwhile is picked here.
    std::optional<VisibleDocuments> visible;
    // The closed toggle can also change during a load. If either differs, the ready rows are
    // dropped and showDocuments() filters m_orders afresh. For example, a load begun on INVOICE
    // that ends with LAYBY chosen is picked again for LAYBY, without another request.
    if (loaded->tabType == currentTab().type && loaded->showClosed == m_showClosed)
        visible = std::move(loaded->visible);
    showDocuments(true, std::move(visible));
}

void SalesListScreen::searchFor(const QString &query)
{
    m_query = query;
    startDetached(load());
}

// Falls back to the first tab when the chips report no known type, so callers get a tab in every
// case. This relies on the table not being empty.
const SalesTab &SalesListScreen::currentTab() const
{
    const QString type = m_tabs->current();
    for (const SalesTab &tab : salesTabs())
        if (tab.type == type)
            return tab;
    return salesTabs().front();
}

void SalesListScreen::showDocuments(bool loaded, std::optional<VisibleDocuments> ready)
{
    const SalesTab &tab = currentTab();
    // Set before the early return below, so the tooltip follows the tab even while a load runs.
    m_add->setToolTip(tr("New %1").arg(tab.noun));
    const ui::RecordListView::State state = m_list->state();
    // A tab chosen while a load runs or after it failed waits for the next answer.
    if (!loaded &&
        (state == ui::RecordListView::State::loading || state == ui::RecordListView::State::failed ||
         state == ui::RecordListView::State::offline))
        return;
    // Without ready rows the filtering happens here, on the interface thread.
    VisibleDocuments visible =
        ready ? std::move(*ready) : visibleDocuments(m_orders, m_query, tab.type, m_showClosed);
    // The count includes closed documents that are already shown, so the button stays available to
    // hide them again. With 3 closed ones it reads "Show 3 cancelled", and after a click "Hide 3
    // cancelled".
    m_toggleClosed->setVisible(visible.closedCount > 0);
    m_toggleClosed->setText(m_showClosed ? tr("Hide %1 cancelled").arg(visible.closedCount)
                                         : tr("Show %1 cancelled").arg(visible.closedCount));
    m_toggleClosed->setIcon(icons::icon(m_showClosed ? Glyph::visibilityOff : Glyph::visibility, 18,
                                        ui::contentColor(ui::ButtonRole::text)));
    if (visible.orders.isEmpty()) {
        // An empty search result offers to clear the search; an empty tab offers to create its
        // first document. The second text adds an "s" to the tab's noun, as in "No quotations
        // yet".
        if (!m_query.isEmpty()) {
            m_list->setEmptyState(
                Glyph::searchOff, tr("Nothing matches \"%1\"").arg(m_query),
                tr("Searched every invoice, quotation and lay-by by number and by customer name."),
                tr("Clear search"), [this] {
                    // As the field's own clear button does.
                    m_search->clear();
                    Q_EMIT m_search->textEdited(QString());
                });
        } else {
            m_list->setEmptyState(Glyph::receiptLong, tr("No %1s yet").arg(tab.noun), std::nullopt,
                                  tr("New %1").arg(tab.noun), [this] { openEditor(); });
        }
    }
    // This copy keeps the old rows alive while setRecords() replaces them, so that letGo() decides
    // where they are freed. Without it, the replacement could free them on this thread.
    QList<SalesOrder> shown = m_model->records();
    m_model->setRecords(std::move(visible.orders));
    letGo(std::move(shown));
}

void SalesListScreen::leaveFor(const std::function<void()> &open)
{
    Navigator *nav = Navigator::of(this);
    // One page at a time: a click and an activation of the same row are one action.
    if (!nav || nav->top() != this)
        return;
    // leaveFor() runs many times over the screen's life. The unique connection keeps pageShown()
    // from being called several times for one page change; it needs a member function as the slot,
    // since Qt cannot compare lambdas.
    connect(nav, &Navigator::pageChanged, this, &SalesListScreen::pageShown, Qt::UniqueConnection);
    // Set before open(), as the page change may be signalled during the push. pageShown() ignores
    // that signal because the page is not this one, and the flag stays set for the return.
    m_reloadOnReturn = true;
    open();
    // Nothing was opened, so there will be no return to reload for.
    if (nav->top() == this)
        m_reloadOnReturn = false;
}

void SalesListScreen::pageShown(QWidget *page)
{
    if (page != this || !m_reloadOnReturn)
        return;
    // Cleared first, so one return starts one load; later page changes do nothing until leaveFor()
    // sets the flag again.
    m_reloadOnReturn = false;
    startDetached(load());
}

void SalesListScreen::openDocument(int row)
{
    // The row comes from the view, so it is checked against the model before at() is used.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Only the id is kept, as a copy that does not depend on the row staying in the model.
    const QString id = m_model->at(row).id;
    leaveFor([this, id] { openRoute(this, m_scope, SalesDocumentRoute{id}); });
}

void SalesListScreen::openEditor()
{
    // The type is read at the moment of the click, so the new document is of the tab shown then.
    const QString type = currentTab().type;
    leaveFor([this, type] {
        openRoute(this, m_scope, SalesEditorRoute{.type = type, .source = std::nullopt, .onSaved = {}});
    });
}

} // namespace tandivo::sales
