#include "features/purchasing/suppliers/pay_supplier_page.h"

#include "features/purchasing/list_row.h"
#include "features/purchasing/suppliers/payment_dialogs.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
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
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::purchasing {

namespace {

struct PayReads
{
    QList<PurchaseRecord> bills;
    QList<SupplierPayment> payments;
};

// The two reads one after the other, as one task.
QCoro::Task<PayReads> readBillsAndPayments(ApiClient *api, SyncEngine *engine, QString supplierId)
{
    PurchasingService service(*api, *engine);
    PayReads out;
    QCoro::Task<QList<PurchaseRecord>> bills = service.owedBills(supplierId);
    out.bills = co_await std::move(bills);
    QCoro::Task<QList<SupplierPayment>> payments = service.payments(supplierId);
    out.payments = co_await std::move(payments);
    co_return out;
}

QLabel *sectionHeader(const QString &text, QWidget *parent)
{
    QLabel *l = ui::label(text, ui::TextRole::title, parent);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(ui::color(ui::ColorRole::primary).name()));
    return l;
}

} // namespace

PaySupplierPage::PaySupplierPage(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_picker(new SearchPickerField(this)), m_header(new QWidget(this)),
      m_owedCount(ui::label(QString(), ui::TextRole::body, m_header, QStringLiteral("owedCount"))),
      m_owedTotal(ui::label(QString(), ui::TextRole::figure, m_header, QStringLiteral("owedTotal"))),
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

    m_select = new EmptyState(Glyph::business, tr("Select a supplier"), tr("Choose a supplier to see what you owe."));
    m_select->setObjectName(QStringLiteral("selectSupplier"));
    m_body->addWidget(m_select);
    m_spinner = new QWidget(m_body);
    m_spinner->setObjectName(QStringLiteral("payLoading"));
    (new QVBoxLayout(m_spinner))->addWidget(new Spinner(32, m_spinner), 0, Qt::AlignCenter);
    m_body->addWidget(m_spinner);
    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("payLists"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_lists = new QWidget(scroll);
    m_listColumn = new QVBoxLayout(m_lists);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    scroll->setWidget(m_lists);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    bindPicker();
    redraw();
}

void PaySupplierPage::setSuppliers(const QList<Supplier> &suppliers)
{
    m_suppliers = suppliers;
    bindPicker();
}

void PaySupplierPage::bindPicker()
{
    std::optional<Supplier> value;
    for (const Supplier &s : m_suppliers) {
        if (m_supplierId && s.id == *m_supplierId)
            value = s;
    }
    PickerHooks<Supplier> hooks;
    hooks.labelOf = [](const Supplier &s) { return s.name; };
    hooks.searchTextOf = [](const Supplier &s) -> QString {
        return s.contactPerson.value_or(QString()) + u' ' + s.phone.value_or(QString());
    };
    hooks.subtitleOf = [](const Supplier &s) -> QString {
        if (s.contactPerson && !s.contactPerson->isEmpty())
            return *s.contactPerson;
        return s.phone.value_or(QString());
    };
    QPointer<PaySupplierPage> self(this);
    hooks.onChanged = [self](std::optional<Supplier> s) {
        if (self)
            startDetached(self->selectSupplier(s ? std::optional<QString>(s->id) : std::nullopt));
    };
    m_picker->setOptions<Supplier>(m_suppliers, std::move(value), std::move(hooks));
}

QCoro::Task<> PaySupplierPage::selectSupplier(std::optional<QString> id)
{
    QPointer<PaySupplierPage> self(this);
    // Whatever is still being read is for a supplier no longer shown.
    const int read = m_reads.next();
    m_supplierId = id;
    m_bills.clear();
    m_payments.clear();
    m_loading = id.has_value();
    // The picker shows whom the lists are of, however the choice came.
    bindPicker();
    redraw();
    if (!id)
        co_return;
    QCoro::Task<PayReads> reading = readBillsAndPayments(&m_scope.api(), &m_scope.syncEngine(), *id);
    std::exception_ptr error;
    PayReads got;
    try {
        got = co_await std::move(reading);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !m_reads.isCurrent(read))
        co_return;
    m_loading = false;
    m_bills = std::move(got.bills);
    m_payments = std::move(got.payments);
    // Fresh lists show whether an earlier settlement went through; a settlement
    // typed after them is a new one, even with the same amount.
    if (!error)
        m_settleKey.done();
    redraw();
    // Reported only for the supplier still chosen; both lists stay empty.
    if (error)
        showErrorSnackBar(this, error);
}

void PaySupplierPage::redraw()
{
    const QString currency = m_scope.settings().settings().currency;
    const double owed = owedTotal(m_bills);
    m_header->setVisible(m_supplierId.has_value());
    m_owedCount->setText(tr("Total owed · %1 bill(s)").arg(m_bills.size()));
    m_owedTotal->setText(format::money(currency, owed));
    m_settle->setVisible(!m_loading && owed > 0.005);
    if (!m_supplierId) {
        m_body->setCurrentWidget(m_select);
        return;
    }
    if (m_loading) {
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    while (QLayoutItem *item = m_listColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_listColumn->addWidget(sectionHeader(tr("Unpaid bills"), m_lists));
    if (m_bills.isEmpty())
        m_listColumn->addWidget(ui::label(tr("Nothing owed — this supplier is fully paid."), ui::TextRole::helper,
                                          m_lists, QStringLiteral("nothingOwed")));
    const QDateTime now = m_scope.clock().now();
    for (const PurchaseRecord &bill : m_bills) {
        const OwedBillRow texts = owedBillRow(bill, currency, now);
        auto *row = new ListRow(QStringLiteral("owedBillRow"), m_lists);
        if (texts.partPaid) {
            row->setGlyph(Glyph::schedule, ui::ColorRole::warning);
            row->setBadge(tr("PART PAID"), ui::ColorRole::warning);
        } else {
            row->setGlyph(Glyph::receipt, ui::ColorRole::mutedText);
        }
        row->setTitle(texts.title);
        row->setSubtitle(texts.subtitle);
        row->setTrailing(texts.due, ui::TextRole::amount, tr("due"), ui::TextRole::caption);
        connect(row, &QAbstractButton::clicked, this, [this, bill] { startDetached(payBill(bill)); });
        m_listColumn->addWidget(row);
    }
    m_listColumn->addSpacing(16);
    m_listColumn->addWidget(sectionHeader(tr("Recent payments"), m_lists));
    if (m_payments.isEmpty())
        m_listColumn->addWidget(
            ui::label(tr("No payments recorded yet."), ui::TextRole::helper, m_lists, QStringLiteral("noPayments")));
    for (const SupplierPayment &p : m_payments) {
        auto *row = new ListRow(QStringLiteral("paymentRow"), m_lists);
        row->setGlyph(Glyph::checkCircle, ui::ColorRole::success);
        row->setTitle(prettyMethod(p.method));
        row->setSubtitle(paymentSubtitle(p));
        row->setTrailing(QStringLiteral("- ") + format::money(p.currencyCode(currency), p.amount),
                         ui::TextRole::success);
        ui::setEmphasis(row->trailingTop(), true);
        row->setFocusPolicy(Qt::NoFocus);
        m_listColumn->addWidget(row);
    }
    m_listColumn->addStretch(1);
    m_body->setCurrentIndex(2);
}

QCoro::Task<> PaySupplierPage::payBill(PurchaseRecord bill)
{
    QPointer<PaySupplierPage> self(this);
    auto *dialog = new BillPaymentDialog(this, m_scope, std::move(bill));
    std::function<std::optional<Submitted>(const BillPaymentDialog &)> answerOf = &BillPaymentDialog::outcome;
    const std::optional<std::optional<Submitted>> how = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !how || !*how)
        co_return;
    SnackBar::show(window(), **how == Submitted::queued
                                 ? tr("No connection - the payment is saved here and sent when the line returns.")
                                 : tr("Payment recorded"));
    startDetached(selectSupplier(m_supplierId));
    Q_EMIT paid();
}

QCoro::Task<> PaySupplierPage::settle()
{
    QPointer<PaySupplierPage> self(this);
    if (!m_supplierId || m_loading)
        co_return;
    QString name = tr("supplier");
    for (const Supplier &s : m_suppliers) {
        if (s.id == *m_supplierId) {
            name = s.name;
            break;
        }
    }
    auto *dialog = new SettleDialog(this, m_scope, m_settleKey, *m_supplierId, name, owedTotal(m_bills),
                                    int(m_bills.size()));
    std::function<std::optional<QString>(const SettleDialog &)> answerOf = &SettleDialog::message;
    const std::optional<std::optional<QString>> message = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !message || !*message)
        co_return;
    SnackBar::show(window(), **message);
    startDetached(selectSupplier(m_supplierId));
    Q_EMIT paid();
}

} // namespace tandivo::purchasing
