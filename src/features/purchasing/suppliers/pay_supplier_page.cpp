/*
 * Reads one supplier's bills and payments, works out rows and totals on another thread, and shows
 * them in two lists under a header with the amount owed. Every change of supplier, and every
 * reload after a payment, goes through selectSupplier: it takes a new read number, clears the old
 * figures, shows the spinner, waits, and then drops its answer if a newer read has begun. redraw
 * turns the chosen id, the loading flag and the totals into what is visible, so it has to follow
 * any change to them. Payments run in dialogs awaited by payBill and settle, which then reload the
 * supplier and emit paid. Large lists are handed to another thread to be freed.
 */
#include "features/purchasing/suppliers/pay_supplier_page.h"

#include "features/purchasing/suppliers/payment_dialogs.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/off_thread.h"
#include "services/purchasing/payment_methods.h"
#include "services/purchasing/purchasing_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::purchasing {

namespace {

// Carries one supplier's data from the reading task to the page. The service fills the first two
// members; shownOf derives the other two from them.
struct PayReads
{
    QList<PurchaseRecord> bills;
    QList<SupplierPayment> payments;
    QList<OwedBillRow> rows; // a row a bill, in its order
    OwedInOne owed;
};

// What the lists show, worked out once, off the interface thread: a supplier
// may hold thousands of bills.
PayReads shownOf(PayReads reads, const QString &businessCurrency, const QDateTime &now)
{
    // The rows must keep the order and number of the bills, because the page later finds the bill
    // for a chosen row by its index.
    reads.rows = owedBillRows(reads.bills, businessCurrency, now);
    reads.owed = owedInOneCurrency(reads.bills, reads.payments, businessCurrency);
    return reads;
}

// The two reads one after the other, then their rows, as one task.
QCoro::Task<PayReads> readBillsAndPayments(ApiClient *api, SyncEngine *engine, QString supplierId,
                                           QString businessCurrency, QDateTime now)
{
    // The service lives in the coroutine's frame, so it lasts through both reads. The strings and
    // the time are taken by value for the same reason: a reference could dangle once the task is
    // suspended. What the two pointers lead to must outlive the task.
    PurchasingService service(*api, *engine);
    PayReads out;
    QCoro::Task<QList<PurchaseRecord>> bills = service.owedBills(supplierId);
    out.bills = co_await std::move(bills);
    QCoro::Task<QList<SupplierPayment>> payments = service.payments(supplierId);
    out.payments = co_await std::move(payments);
    // The lambda is mutable so that it can move the reads out of its own capture instead of
    // copying them. That makes it good for a single call.
    auto make = [reads = std::move(out), businessCurrency, now]() mutable {
        return shownOf(std::move(reads), businessCurrency, now);
    };
    PayReads shown = co_await runOffThread(std::move(make));
    co_return shown;
}

// Lets the model's rows go off the interface thread, the new ones shown.
template <typename R> void replaceRecords(ui::RecordModel<R> *model, QList<R> records)
{
    // QList shares its data, so this copy is cheap. Holding it keeps setRecords from dropping the
    // last reference here and freeing thousands of records on the interface thread.
    QList<R> old = model->records();
    model->setRecords(std::move(records));
    releaseOffThread(std::move(old));
}

QLabel *sectionHeader(const QString &text, QWidget *parent)
{
    QLabel *l = ui::label(text, ui::TextRole::title, parent);
    ui::setTextColour(l, ui::ColorRole::primary);
    return l;
}

} // namespace

// Members are initialised in the order the class declares them. m_header must stay declared before
// the labels and the button that take it as their parent.
PaySupplierPage::PaySupplierPage(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_picker(new SearchPickerField(this)), m_header(new QWidget(this)),
      m_owedCount(ui::label(QString(), ui::TextRole::body, m_header, QStringLiteral("owedCount"))),
      m_owedTotal(ui::label(QString(), ui::TextRole::figure, m_header, QStringLiteral("owedTotal"))),
      m_leftOut(ui::label(QString(), ui::TextRole::warning, this, QStringLiteral("owedLeftOut"))),
      m_credit(ui::label(QString(), ui::TextRole::success, this, QStringLiteral("supplierCredit"))),
      m_settle(ui::button(ui::ButtonRole::filled, QStringLiteral("settleButton"), tr("Pay"), m_header, Glyph::payments)),
      m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("payPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_picker->setObjectName(QStringLiteral("paySupplierPicker"));
    m_picker->setLabelText(tr("Supplier"));
    m_picker->setHint(tr("Type a supplier name"));
    column->addWidget(m_picker);

    m_header->setObjectName(QStringLiteral("owedHeader"));
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(0, 8, 0, 8);
    ui::setEmphasis(m_owedCount, true);
    head->addWidget(m_owedCount, 1);
    head->addWidget(m_owedTotal);
    head->addWidget(m_settle);
    connect(m_settle, &QPushButton::clicked, this, [this] { startDetached(settle()); });
    column->addWidget(m_header);
    column->addWidget(m_leftOut);
    column->addWidget(m_credit);

    // The pages join m_body as select, spinner, lists. redraw reaches the lists by index 2, so a
    // page added before them would change what it shows.
    m_select = new EmptyState(Glyph::business, tr("Select a supplier"), tr("Choose a supplier to see what you owe."));
    m_select->setObjectName(QStringLiteral("selectSupplier"));
    m_body->addWidget(m_select);
    m_spinner = new QWidget(m_body);
    m_spinner->setObjectName(QStringLiteral("payLoading"));
    (new QVBoxLayout(m_spinner))->addWidget(new Spinner(32, m_spinner), 0, Qt::AlignCenter);
    m_body->addWidget(m_spinner);
    buildLists();
    m_body->addWidget(m_lists);
    column->addWidget(m_body, 1);
    // Totals of no bills and no payments, so that the first redraw has a currency to format with.
    m_owed = owedInOneCurrency({}, {}, m_scope.settings().settings().currency);
    bindPicker();
    redraw();
}

PaySupplierPage::~PaySupplierPage()
{
    // A supplier's thousands of bills take longer to free than a frame lasts.
    releaseOffThread(std::exchange(m_bills, {}));
    // The models are children of this page and are deleted by the base class destructor, which
    // runs after this body, so they can still be emptied here.
    replaceRecords(m_billModel, {});
    replaceRecords(m_paymentModel, {});
}

// Runs once, from the constructor, and must come before m_lists is added to m_body. The models are
// made first because the views and the header settings below need them.
void PaySupplierPage::buildLists()
{
    m_lists = new QWidget(m_body);
    m_lists->setObjectName(QStringLiteral("payLists"));
    // The rows are made with the bills, never a cell at a time.
    m_billModel = new ui::RecordModel<OwedBillRow>(
        {{.title = tr("Bill"), .text = [](const OwedBillRow &b) { return b.title; }},
         {.title = tr("Received"), .text = [](const OwedBillRow &b) { return b.subtitle; }},
         {.title = tr("State"),
          .text = [](const OwedBillRow &b) { return b.partPaid ? tr("PART PAID") : QString(); },
          .tone = [](const OwedBillRow &) -> std::optional<ui::ColorRole> { return ui::ColorRole::warning; }},
         {.title = tr("Due"),
          .text = [](const OwedBillRow &b) { return b.due; },
          .sortKey = [](const OwedBillRow &b) { return QVariant(b.balance); },
          .alignment = Qt::AlignRight | Qt::AlignVCenter,
          .searchable = false}},
        this);
    m_paymentModel = new ui::RecordModel<SupplierPayment>(
        {{.title = tr("Paid by"),
          .text = [](const SupplierPayment &p) {
              // A record marked as credit is money the supplier holds for the business, not a
              // payment made. One with the method "credit" is the opposite: that credit being
              // spent.
              if (p.credit)
                  return tr("Credit from a cancelled order");
              // A settlement's part paid from that credit: no money moved then.
              return p.method == u"credit" ? tr("Paid from credit") : prettyMethod(p.method);
          }},
         {.title = tr("When"), .text = [](const SupplierPayment &p) { return paymentSubtitle(p); }},
         {.title = tr("Amount"),
          .text = [this](const SupplierPayment &p) {
              // The settings are read whenever the model asks for this text, not once when the
              // model is built. An amount of 40 then reads "40 to use" for a credit and "- 40" for
              // a payment, with the currency's formatting.
              const QString money = format::money(p.currencyCode(m_scope.settings().settings().currency), p.amount);
              return p.credit ? tr("%1 to use").arg(money) : QStringLiteral("- ") + money;
          },
          .sortKey = [](const SupplierPayment &p) { return QVariant(p.amount); },
          .alignment = Qt::AlignRight | Qt::AlignVCenter,
          .searchable = false,
          .tone = [](const SupplierPayment &) -> std::optional<ui::ColorRole> { return ui::ColorRole::success; }}},
        this);
    m_billList = new ui::RecordListView(QStringLiteral("owedBills"), m_lists);
    m_billList->setModel(m_billModel);
    m_billList->setEmptyState(Glyph::checkCircle, tr("Nothing owed — this supplier is fully paid."));
    m_paymentList = new ui::RecordListView(QStringLiteral("supplierPayments"), m_lists);
    m_paymentList->setModel(m_paymentModel);
    m_paymentList->setEmptyState(Glyph::payments, tr("No payments recorded yet."));
    for (ui::RecordListView *list : {m_billList, m_paymentList}) {
        QHeaderView *columns = list->table()->horizontalHeader();
        columns->setStretchLastSection(false);
        columns->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Sized by the rows in view: a supplier's thousands of bills measured
        // whole would hold the interface thread.
        columns->setResizeContentsPrecision(0);
        // Must follow the call that sets the mode for the whole header, which would undo it, and
        // needs the model in place so that column 1 exists. That column takes the spare width in
        // both lists: "Received" for bills, "When" for payments.
        columns->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    // Both bounds count. selectSupplier empties m_bills at once but replaces the bill rows only
    // when a read ends, so for a while the model can have rows that no longer have a bill.
    ui::onRecordChosen(m_billList, this, [this](int row) {
        // The model's rows are the bills', in their order.
        if (row >= 0 && row < m_billModel->rowCount() && row < m_bills.size())
            startDetached(payBill(m_bills.at(row)));
    });
    auto *column = new QVBoxLayout(m_lists);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeader(tr("Unpaid bills"), m_lists));
    // The lists share the height 3 to 2: of 500 spare pixels about 300 go to the bills and 200 to
    // the payments, as far as their minimum sizes allow.
    column->addWidget(m_billList, 3);
    column->addSpacing(16);
    column->addWidget(sectionHeader(tr("Recent payments"), m_lists));
    column->addWidget(m_paymentList, 2);
}

void PaySupplierPage::setSuppliers(const QList<Supplier> &suppliers)
{
    m_suppliers = suppliers;
    bindPicker();
}

// Gives the picker its options and current value afresh. It runs when the suppliers change and
// when the choice changes, and finds the value by id, so a renamed supplier stays chosen under its
// new name. An id missing from m_suppliers leaves the value empty but does not change
// m_supplierId.
void PaySupplierPage::bindPicker()
{
    std::optional<Supplier> value;
    for (const Supplier &s : m_suppliers) {
        if (m_supplierId && s.id == *m_supplierId)
            value = s;
    }
    PickerHooks<Supplier> hooks;
    hooks.labelOf = [](const Supplier &s) { return s.name; };
    // Lets a supplier be found by contact person or phone as well as by name. A missing part
    // counts as empty text.
    hooks.searchTextOf = [](const Supplier &s) -> QString {
        return s.contactPerson.value_or(QString()) + u' ' + s.phone.value_or(QString());
    };
    // The contact person goes first; the phone stands in when the contact is missing or empty.
    hooks.subtitleOf = [](const Supplier &s) -> QString {
        if (s.contactPerson && !s.contactPerson->isEmpty())
            return *s.contactPerson;
        return s.phone.value_or(QString());
    };
    // The picker keeps the hooks, so the callback holds a guarded pointer and does nothing once
    // the page is gone.
    QPointer<PaySupplierPage> self(this);
    hooks.onChanged = [self](std::optional<Supplier> s) {
        if (self)
            startDetached(self->selectSupplier(s ? std::optional<QString>(s->id) : std::nullopt));
    };
    m_picker->setOptions<Supplier>(m_suppliers, std::move(value), std::move(hooks));
}

// Shows the supplier with this id, or the "select" panel for none. It is also the reload: calling
// it with the id already chosen reads everything again. Up to the wait it clears the old figures
// and redraws; after the wait it touches members only if the page still exists and this read is
// the latest.
QCoro::Task<> PaySupplierPage::selectSupplier(std::optional<QString> id)
{
    QPointer<PaySupplierPage> self(this);
    // Whatever is still being read is for a supplier no longer shown.
    const int read = m_reads.next();
    m_supplierId = id;
    releaseOffThread(std::exchange(m_bills, {}));
    replaceRecords(m_paymentModel, {});
    // The header stays visible during the read, so the totals are reset here to keep the previous
    // supplier's figures from standing under the new name.
    m_owed = owedInOneCurrency({}, {}, m_scope.settings().settings().currency);
    m_loading = id.has_value();
    // The picker shows whom the lists are of, however the choice came.
    bindPicker();
    redraw();
    if (!id)
        co_return;
    // One reading of the clock ages every bill.
    QCoro::Task<PayReads> reading =
        readBillsAndPayments(&m_scope.api(), &m_scope.syncEngine(), *id,
                             m_scope.settings().settings().currency, m_scope.clock().now());
    // Reported only for the supplier still chosen; both lists stay empty.
    auto onFailure = ui::OnFailure::handle([this, read](const ui::Failure &f) {
        if (m_reads.isCurrent(read))
            showErrorSnackBar(this, f.message);
    });
    std::optional<PayReads> got = co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // The pointer is tested first, as m_reads belongs to the page. Say A is chosen, then B before
    // A's answer: A's read is no longer current and stops here without clearing m_loading, which
    // by then stands for B's read.
    if (!self || !m_reads.isCurrent(read))
        co_return;
    m_loading = false;
    if (got) {
        // Nothing is awaited between here and the new rows, so bills and rows change together as
        // far as later clicks can tell.
        m_bills = std::move(got->bills);
        m_owed = got->owed;
        replaceRecords(m_billModel, std::move(got->rows));
        replaceRecords(m_paymentModel, std::move(got->payments));
    } else {
        // The bill rows were left in place when the read began, hidden behind the spinner. Without
        // this a failed read would bring the previous supplier's rows back into view.
        replaceRecords(m_billModel, {});
        replaceRecords(m_paymentModel, {});
    }
    // Fresh lists show whether an earlier settlement went through; a settlement
    // typed after them is a new one, even with the same amount.
    if (got)
        m_settleKey.done();
    redraw();
}

// Derives all that is visible from m_supplierId, m_loading and m_owed and changes none of them, so
// it can be called at any time after construction.
void PaySupplierPage::redraw()
{
    const OwedInOne &owed = m_owed;
    m_header->setVisible(m_supplierId.has_value());
    m_owedCount->setText(tr("Total owed · %1 bill(s)").arg(owed.bills));
    m_owedTotal->setText(format::money(owed.currency, owed.total));
    const QString leftOut = m_supplierId && !m_loading ? leftOutText(owed) : QString();
    m_leftOut->setText(leftOut.isEmpty() ? QString() : tr("%1 - pay those bills one by one.").arg(leftOut));
    m_leftOut->setVisible(!leftOut.isEmpty());
    // Amounts up to 0.005 count as nothing: a credit of 0.004 stays hidden, one of 0.01 is shown.
    // The "Pay" button below uses the same limit.
    const bool creditShown = m_supplierId && !m_loading && owed.credit > 0.005;
    m_credit->setText(creditShown ? tr("Credit from cancelled orders: %1, used first when you pay.")
                                        .arg(format::money(owed.currency, owed.credit))
                                  : QString());
    m_credit->setVisible(creditShown);
    // No supplier needs to be tested here: the button sits in m_header, which is hidden when none
    // is chosen.
    m_settle->setVisible(!m_loading && owed.total > 0.005);
    if (!m_supplierId) {
        m_body->setCurrentWidget(m_select);
        return;
    }
    if (m_loading) {
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    m_body->setCurrentIndex(2);
}

// The bill is taken by value because the dialog may stay open across a reload that empties
// m_bills.
QCoro::Task<> PaySupplierPage::payBill(PurchaseRecord bill)
{
    QPointer<PaySupplierPage> self(this);
    auto *dialog = new BillPaymentDialog(this, m_scope, std::move(bill));
    std::function<std::optional<Submitted>(const BillPaymentDialog &)> answerOf = &BillPaymentDialog::outcome;
    // The outer optional is askDialog's own, the inner one is the dialog's outcome. Both must be
    // filled before anything is announced or reloaded.
    const std::optional<std::optional<Submitted>> how = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !how || !*how)
        co_return;
    SnackBar::show(window(), **how == Submitted::queued
                                 ? tr("No connection - the payment is saved here and sent when the line returns.")
                                 : tr("Payment recorded"));
    // The id is read now, not before the dialog, so the reload is for whichever supplier is chosen
    // at this moment. With none chosen it just shows the "select" panel.
    startDetached(selectSupplier(m_supplierId));
    Q_EMIT paid();
}

QCoro::Task<> PaySupplierPage::settle()
{
    QPointer<PaySupplierPage> self(this);
    // While a read is under way m_owed holds the reset totals, so a dialog opened then would offer
    // nothing to pay.
    if (!m_supplierId || m_loading)
        co_return;
    QString name = tr("supplier");
    for (const Supplier &s : m_suppliers) {
        if (s.id == *m_supplierId) {
            name = s.name;
            break;
        }
    }
    // The dialog gets its own copy of the totals, so its note, its suggested amount and its check
    // agree with each other even if the page reloads meanwhile.
    auto *dialog = new SettleDialog(this, m_scope, m_settleKey, *m_supplierId, name, m_owed);
    std::function<std::optional<QString>(const SettleDialog &)> answerOf = &SettleDialog::message;
    const std::optional<std::optional<QString>> message = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !message || !*message)
        co_return;
    SnackBar::show(window(), **message);
    startDetached(selectSupplier(m_supplierId));
    Q_EMIT paid();
}

} // namespace tandivo::purchasing
