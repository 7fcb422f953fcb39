/*
 * Loads the customers, lists the chosen one's outstanding documents with their sum, and takes a
 * payment on the document that is tapped. Control runs from load() to the picker, from there to
 * selectCustomer(), and from a chosen row to pay(), which ends in selectCustomer() again after a
 * payment so that the list is read anew. m_customer is the shared choice, m_orderLoads tells a
 * current answer from a stale one, and m_paying holds off a second payment. The steps are
 * coroutines, so each one has to make sure the screen still exists before it touches members after
 * a wait.
 */
#include "features/sales/payments/receive_payment_screen.h"

#include "features/sales/document/document_actions.h"
#include "features/sales/list/sales_list_rules.h"
#include "features/sales/payments/balance_payment_dialog.h"
#include "features/sales/payments/document_payment.h"

#include "core/async.h"
#include "core/format.h"
#include "services/customers/customer_service.h"
#include "services/sales/sales_documents_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/pickers/customer_pick_texts.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// The order of the columns matters: the constructor sets their widths by index, 0 for the document
// up to 3 for the amount due.
QList<ui::Column<SalesOrder>> paymentColumns()
{
    const QString dot = QStringLiteral(" \u2022 ");
    return {
        {.title = QObject::tr("Document"), .text = [](const SalesOrder &o) { return o.orderNo; }},
        {.title = QObject::tr("Details"),
         .text = [dot](const SalesOrder &o) -> QString {
             return o.type + dot + o.createdAt.toString(QStringLiteral("yyyy-MM-dd")) + dot + o.status;
         }},
        {.title = QObject::tr("Amounts"),
         .text = [](const SalesOrder &o) -> QString {
             return QObject::tr("Total %1 \u00b7 Paid %2").arg(listAmount(o.total), listAmount(o.amountPaid));
         }},
        {.title = QObject::tr("Due"),
         .text = [](const SalesOrder &o) { return QObject::tr("%1 due").arg(listAmount(balanceOf(o))); },
         .alignment = Qt::AlignRight | Qt::AlignVCenter},
    };
}

// The equal stretches above and below keep the spinner in the middle at any height.
QWidget *centredSpinner(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new Spinner(36, page), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

} // namespace

// Two stacks are nested here: m_pages swaps loading, failure and content, and m_body, inside the
// content, swaps the "select a customer" hint and the list. Members are initialised in the order
// the class declares them, and m_content and m_outstandingRow serve as parents of later ones, so
// they must stay declared before those.
ReceivePaymentScreen::ReceivePaymentScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_pages(new QStackedWidget(this)), m_loadingPage(centredSpinner(this)),
      m_content(new QWidget(this)), m_customerField(new SearchPickerField(m_content)),
      m_outstandingRow(new QWidget(m_content)),
      m_outstanding(
          ui::label(QString(), ui::TextRole::title, m_outstandingRow, QStringLiteral("paymentOutstanding"))),
      m_body(new QStackedWidget(m_content)),
      m_noCustomer(new EmptyState(Glyph::search, tr("Select a customer"),
                                  tr("Choose a customer to view their outstanding invoices."))),
      m_model(new ui::RecordModel<SalesOrder>(paymentColumns(), this)),
      m_list(new ui::RecordListView(QStringLiteral("paymentDocuments"), m_content))
{
    setObjectName(QStringLiteral("receivePaymentScreen"));
    auto *bar = new AppBar(tr("Receive Payment"), this);
    bar->addBackButton();

    m_customerField->setObjectName(QStringLiteral("paymentCustomer"));
    m_customerField->setLabelText(tr("Customer"));
    m_customerField->setHint(tr("Type a name or phone"));

    auto *outstandingLayout = new QHBoxLayout(m_outstandingRow);
    outstandingLayout->setContentsMargins(0, 0, 0, 0);
    outstandingLayout->addWidget(ui::label(tr("Total Outstanding"), ui::TextRole::body, m_outstandingRow));
    outstandingLayout->addStretch(1);
    outstandingLayout->addWidget(m_outstanding);
    m_outstandingRow->hide();

    m_list->setModel(m_model);
    m_list->setEmptyState(Glyph::checkCircle, tr("No outstanding balance"),
                          tr("This customer has nothing to pay."));
    // The sections exist only once the model is set, so their sizes come after setModel(). Column
    // 1 takes the spare width and the others keep theirs.
    QHeaderView *header = m_list->table()->horizontalHeader();
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    header->resizeSection(0, 160);
    header->resizeSection(2, 280);
    header->resizeSection(3, 160);

    m_body->setObjectName(QStringLiteral("paymentBody"));
    m_body->addWidget(m_noCustomer);
    m_body->addWidget(m_list);

    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(12);
    content->addWidget(m_customerField);
    content->addWidget(m_outstandingRow);
    content->addWidget(m_body, 1);

    m_pages->addWidget(m_loadingPage);
    m_pages->addWidget(m_content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);

    connect(m_list, &ui::RecordListView::retryRequested, this,
            [this] { startDetached(selectCustomer(m_customer)); });
    // The row is checked against the model as it is now, since selectCustomer() empties it at the
    // start of each load. pay() gets its own copy of the order.
    ui::onRecordChosen(m_list, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount())
            startDetached(pay(m_model->at(row)));
    });

    // This comes last because a QCoro task runs at once up to its first wait, and load() already
    // switches pages in m_pages.
    startDetached(load());
}

// Also the way back from a failure: "Retry" on the failure page calls it again, which first
// returns to the spinner.
QCoro::Task<> ReceivePaymentScreen::load()
{
    m_pages->setCurrentWidget(m_loadingPage);
    CustomerService customers(m_scope.api());
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &failure) {
        auto *failed = new EmptyState(
            Glyph::errorOutline, tr("Could not load"),
            ui::prefixed(failure, tr("Could not load customers: "), ui::Prefix::exceptRefusals), tr("Retry"),
            [this] { startDetached(load()); }, m_pages);
        failed->setObjectName(QStringLiteral("paymentLoadFailed"));
        // At most one failure page is kept. The old one may be the page whose "Retry" started this
        // load, so it is removed through the event loop and not deleted on the spot.
        if (m_failurePage)
            m_failurePage->deleteLater();
        m_failurePage = failed;
        m_pages->addWidget(failed);
        m_pages->setCurrentWidget(failed);
    });
    std::optional<QList<Customer>> got = co_await ui::guarded(this, customers.list(), std::move(onFailure));
    // The failure handler brings up its own page, so an empty result only ends the load, without
    // touching members.
    if (!got)
        co_return;
    m_customers = std::move(*got);
    showCustomers();
    m_pages->setCurrentWidget(m_content);
}

// Hands the picker the full list together with the current choice. selectCustomer() calls it too,
// so the field also follows a choice that was not made in the picker. In the subtitle the mobile
// number stands in only when no phone is set.
void ReceivePaymentScreen::showCustomers()
{
    PickerHooks<Customer> hooks{
        .labelOf = [](const Customer &c) { return c.name; },
        .searchTextOf = customerSearchText,
        .subtitleOf = [](const Customer &c) { return c.phone ? *c.phone : c.mobile.value_or(QString()); },
        .onChanged = [this](std::optional<Customer> c) { startDetached(selectCustomer(std::move(c))); },
    };
    m_customerField->setOptions<Customer>(m_customers, m_customer, std::move(hooks));
}

// Clears what the earlier customer left, then loads the new one's documents. It also serves as a
// reload, when called with the customer already chosen.
QCoro::Task<> ReceivePaymentScreen::selectCustomer(std::optional<Customer> customer)
{
    QPointer<ReceivePaymentScreen> self(this);
    // Every earlier customer's answer is stale from here on.
    const int load = m_orderLoads.next();
    m_customer = std::move(customer);
    showCustomers();
    // Emptied before the wait, so that no document of the earlier customer can be tapped while the
    // new ones load.
    m_model->setRecords({});
    m_outstanding->setText(listAmount(0));
    m_outstandingRow->setVisible(m_customer.has_value());
    // The load number was already advanced above, so an answer still under way for an earlier
    // customer is dropped here as well.
    if (!m_customer) {
        m_body->setCurrentWidget(m_noCustomer);
        co_return;
    }
    m_body->setCurrentWidget(m_list);
    SalesDocumentsService documents(m_scope.api());
    QCoro::Task<QList<SalesOrder>> loading = documents.ofCustomer(m_customer->id);
    // A failure shows in the list with "Retry", never as "nothing to pay".
    std::optional<QList<SalesOrder>> orders = co_await ui::loadForList(m_list, std::move(loading));
    // `self` is tested first because m_orderLoads is a member. If A is picked and then B, A's
    // answer finds its number no longer current and leaves B's list alone.
    if (!self || !m_orderLoads.isCurrent(load))
        co_return;
    if (!orders) {
        // The row still says 0 from the reset above, which beside a failed load would read as
        // nothing owed.
        m_outstandingRow->hide();
        co_return;
    }
    showDocuments(outstandingDocuments(*orders));
}

void ReceivePaymentScreen::showDocuments(QList<SalesOrder> orders)
{
    // The sum is taken before the next line moves the orders away.
    m_outstanding->setText(listAmount(outstandingTotal(orders)));
    m_model->setRecords(std::move(orders));
    m_list->showRecords();
}

// Asks for amount and method, records the payment and reloads the list. The order is held by
// value, so the row it came from may change meanwhile.
QCoro::Task<> ReceivePaymentScreen::pay(SalesOrder order)
{
    // One payment at a time: a second tap while one is asked for or sent does nothing.
    if (m_paying)
        co_return;
    QPointer<ReceivePaymentScreen> self(this);
    // Set before the first wait, so a second call already finds it. The early returns below happen
    // only when the screen is gone; on a living screen each outcome, cancelling included, reaches
    // the reset at the end.
    m_paying = true;
    m_list->setEnabled(false);
    m_customerField->setEnabled(false);
    const double balance = balanceOf(order);
    PaymentQuestion question{.title = tr("Payment \u00b7 %1").arg(order.orderNo),
                             .balanceLine = tr("Balance: %1").arg(listAmount(balance)),
                             .confirmLabel = tr("Receive"),
                             .tooMuch = tr("Cannot exceed the balance"),
                             .balance = balance};
    const std::optional<PaymentAnswer> answer = co_await askPayment(this, std::move(question));
    if (!self)
        co_return;
    bool sent = false;
    if (answer) {
        QCoro::Task<std::optional<Submitted>> recording =
            recordPayment(this, m_scope.syncEngine(), order, *answer, m_paymentKey);
        const std::optional<Submitted> how = co_await std::move(recording);
        if (!self)
            co_return;
        // Without a result no message is shown from here and the list is not reloaded; the screen
        // is just unlocked, so the row can be tapped again.
        if (how) {
            SnackBar::show(
                this, *how == Submitted::queued
                          ? tr("No connection - the payment is saved here and sent when the line returns.")
                          : tr("Payment received"));
            // A queued payment counts as sent too, so both outcomes lead to the reload.
            sent = true;
        }
    }
    m_paying = false;
    m_list->setEnabled(true);
    m_customerField->setEnabled(true);
    // Started only after the lock is released, and not awaited: the rows and the picker are usable
    // while the documents load.
    if (sent)
        startDetached(selectCustomer(m_customer));
}

} // namespace tandivo::sales
