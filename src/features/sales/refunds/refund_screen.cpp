/*
 * Runs a refund from finding the invoice to closing the screen. A stacked widget switches between
 * the sale picker and the lines panel: pick() reads the chosen invoice with its earlier refunds
 * and fills the panel, and process() confirms, submits, shows the receipt and leaves. Both are
 * detached coroutines, so after a wait they check that the screen or the load still stands before
 * touching members. m_chosen tells which page back() leaves, and m_processing bars leaving the
 * invoice or starting a second refund while one is being sent.
 */
#include "features/sales/refunds/refund_screen.h"

#include "features/sales/refunds/receipt_text_dialog.h"
#include "features/sales/refunds/refund_confirm_dialog.h"
#include "features/sales/refunds/refund_lines_panel.h"
#include "features/sales/refunds/sale_search_list.h"
#include "features/sales/refunds/sale_texts.h"

#include "core/async.h"
#include "core/clock.h"
#include "services/sales/sales_documents_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/record_list_view.h"

#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// The invoice picked for a refund and the refunds already made of it.
struct PickedInvoice
{
    // Read before any kept attempt is settled; it supplies the sold lines, while the list below
    // supplies what has already come back.
    SalesOrder whole;
    QList<SalesOrder> before;
    bool earlierRecorded = false; // a kept attempt turned out recorded
};

// Both services are taken by reference and used across several waits, so the caller must keep them
// alive until the task ends; pick() holds them in its own frame. A failed read of the invoice, the
// kept attempt or the refunds passes to the caller; only a failure to settle is swallowed.
QCoro::Task<PickedInvoice> readInvoice(SalesDocumentsService &lookup, RefundService &service, QString saleId)
{
    PickedInvoice out;
    out.whole = co_await lookup.get(saleId);
    // An attempt of this invoice left unsettled (its answer lost, or the
    // till stopped) is settled first, so that what is left counts it.
    // Still unknown (no answer again): it stays kept, and is settled
    // before this invoice's next refund is sent.
    QCoro::Task<std::optional<KeptRefund>> keeping = service.kept(saleId);
    if (std::optional<KeptRefund> kept = co_await std::move(keeping)) {
        QCoro::Task<bool> settling = service.settle(std::move(*kept));
        try {
            out.earlierRecorded = co_await std::move(settling);
        } catch (...) {
            // Not settled now: the refunds read below are what the service holds.
        }
    }
    // This has to follow the settling: an attempt that has just turned out recorded is then among
    // these refunds and lowers what is left.
    out.before = co_await lookup.refundsOf(saleId);
    co_return out;
}

} // namespace

RefundScreen::RefundScreen(AppScope &scope, std::function<void()> onRefunded, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onRefunded(std::move(onRefunded)),
      m_bar(new AppBar(tr("Refund \u2014 find sale"), this)), m_pages(new QStackedWidget(this)),
      m_lines(new RefundLinesPanel(this))
{
    setObjectName(QStringLiteral("refundScreen"));
    // The search callback captures this pointer instead of the screen, so the client must outlive
    // the picker.
    ApiClient *api = &scope.api();
    m_picker =
        new SaleSearchList(SaleSearchOptions{.name = QStringLiteral("refundSales"),
                                             .hint = tr("Enter sale / order no (e.g. SO-\u2026)"),
                                             .emptyTitle = tr("No invoices found"),
                                             .showKind = false,
                                             .find =
                                                 [api](QString orderNo) {
                                                     return SalesDocumentsService(*api).find(
                                                         QStringLiteral("INVOICE"), std::move(orderNo));
                                                 }},
                           this);
    QToolButton *back = m_bar->addBackButton();
    // The arrow leaves the chosen invoice first, then the screen.
    disconnect(back, &QToolButton::clicked, nullptr, nullptr);
    // With the button's own click handlers removed, the arrow and Escape share one path and obey
    // the same rule about a running refund.
    connect(back, &QToolButton::clicked, this, &RefundScreen::back);

    m_pages->addWidget(m_picker);
    m_pages->addWidget(m_lines);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);

    // pick() takes the sale by value, so its coroutine owns a copy and does not depend on the
    // signal's argument once it first waits.
    connect(m_picker, &SaleSearchList::picked, this,
            [this](const SalesOrder &sale) { startDetached(pick(sale)); });
    connect(m_lines, &RefundLinesPanel::processRequested, this, [this] { startDetached(process()); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works here only while the focus is on the screen or a child inside its window; a
    // dialog opened over it is a window of its own and handles the key itself.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &RefundScreen::back);

    setFocusProxy(m_picker);
    startDetached(m_picker->load(QString()));
    ui::tellKeptOnClose(this, m_refundKey);
}

void RefundScreen::back()
{
    // There are two levels to leave: with an invoice chosen this goes back to the picker,
    // otherwise it pops the screen. During a refund the request is simply ignored.
    if (m_chosen) {
        // Not while the refund is on its way: its outcome belongs to this invoice.
        if (!m_processing)
            showPicker();
        return;
    }
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
}

void RefundScreen::showPicker()
{
    // Cleared together with the page switch, so that the next back() leaves the screen. The picker
    // keeps its records, and the panel its old lines until another invoice is set.
    m_chosen = false;
    m_bar->setTitle(tr("Refund \u2014 find sale"));
    m_pages->setCurrentWidget(m_picker);
    m_picker->setFocus();
}

QCoro::Task<> RefundScreen::pick(SalesOrder sale)
{
    ui::RecordListView *list = m_picker->list();
    // The ticket identifies this load. If it is no longer current when the answer arrives, both
    // the result and the failure text are dropped, so a slow answer cannot replace what the user
    // asked for later.
    const int ticket = list->beginLoad();
    // Made before the first wait: the screen may be closed during any of them.
    SalesDocumentsService lookup(m_scope.api());
    RefundService service = refunds();
    const QString failurePrefix = tr("Could not open ") + sale.orderNo + QStringLiteral(": ");
    // Captures the list, the ticket and the text by value and not the screen itself, with the
    // prefix built before the wait.
    auto onFailure = ui::OnFailure::handle([list, ticket, failurePrefix](const ui::Failure &f) {
        if (!list->isCurrentLoad(ticket))
            return;
        list->setFailurePrefix(failurePrefix, ui::Prefix::exceptRefusals);
        list->showFailure(f.error);
    });
    QCoro::Task<PickedInvoice> reading = readInvoice(lookup, service, sale.id);
    std::optional<PickedInvoice> picked =
        co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // No value means the invoice was not read, so this returns before any member is touched; a
    // failure has gone to the handler above.
    if (!picked || !list->isCurrentLoad(ticket))
        co_return;
    // Back from the lines shows the invoices found before.
    list->showRecords();
    // Set only once the invoice has been read, so while it loads, or after it failed, back() still
    // leaves the screen.
    m_chosen = true;
    const std::optional<SalesOrder> whole = std::move(picked->whole);
    const QList<SalesOrder> before = std::move(picked->before);
    const bool earlierRecorded = picked->earlierRecorded;
    m_bar->setTitle(tr("Refund ") + whole->orderNo);
    m_lines->setInvoice(*whole, before);
    m_pages->setCurrentWidget(m_lines);
    // The panel passes the focus on to its first quantity field when the invoice has lines.
    m_lines->setFocus();
    if (earlierRecorded)
        SnackBar::show(this, earlierRecordedText(whole->orderNo));
}

QString RefundScreen::earlierRecordedText(const QString &orderNo)
{
    return tr("An earlier refund of %1 was recorded; only what is left is offered.").arg(orderNo);
}

RefundService RefundScreen::refunds() const
{
    return RefundService(m_scope.api(), m_scope.syncEngine());
}

// Goes through confirmation, submission, receipt and closing in that order, with a wait at each of
// the first three. The screen can be destroyed during any of them, which is why `self` is tested
// after each one.
QCoro::Task<> RefundScreen::process()
{
    if (m_processing)
        co_return;
    QPointer<RefundScreen> self(this);
    // A copy, not a reference: the confirmed total, the draft and the receipt all come from the
    // same ticks and quantities even if the panel changes meanwhile.
    const RefundSelection selection = m_lines->selection();
    const double total = selection.total();
    QCoro::Task<std::optional<QString>> asking = confirmRefund(this, selection.invoice().orderNo, total);
    const std::optional<QString> method = co_await std::move(asking);
    // m_processing is tested a second time because it is not set while the dialog is open, so
    // another call could have passed the first test and begun submitting.
    if (!self || !method || m_processing)
        co_return;

    RefundDraft draft = selection.draft(m_scope.session().branchId(), *method);
    // Set without a wait after the test above, so no second call can slip between them. The flag
    // holds back() off, and the panel's own flag locks its lines.
    m_processing = true;
    m_lines->setProcessing(true);
    RefundService service = refunds();
    // The key is a member, not a local, so confirming again after a failure hands the service the
    // same key as the attempt before.
    QCoro::Task<RefundOutcome> submitting = service.refund(std::move(draft), m_refundKey);
    const std::optional<RefundOutcome> outcome = co_await ui::guarded(this, std::move(submitting));
    if (!self)
        co_return;
    // Released before the outcome is looked at, so after a failure the lines can be edited and
    // sent again with their ticks and quantities intact.
    m_processing = false;
    m_lines->setProcessing(false);
    if (!outcome)
        co_return;
    if (*outcome == RefundOutcome::earlierRecorded) {
        // What is left has changed: the invoice is read again before anything more is sent.
        SnackBar::show(this, earlierRecordedText(selection.invoice().orderNo));
        // The outcome means an earlier attempt was recorded, not this selection, so no receipt is
        // shown. pick() gets its own copy of the invoice, since this coroutine ends right after.
        startDetached(pick(selection.invoice()));
        co_return;
    }

    // Built from the submitted copy and the confirmed total, so the paper matches what was sent; a
    // missing user name becomes an empty text.
    const QString receipt =
        refundReceipt(m_scope.settings().settings(), selection.invoice(), *method, selection.receiptLines(),
                      total, m_scope.session().userName().value_or(QString()), m_scope.clock().now());
    QCoro::Task<> shown = showReceiptText(this, m_scope,
                                          ReceiptDialogText{.glyph = Glyph::checkCircle,
                                                            .success = true,
                                                            .title = tr("Refunded"),
                                                            .receipt = receipt,
                                                            .closeLabel = tr("Done"),
                                                            .printFirst = true});
    co_await std::move(shown);
    if (!self)
        co_return;
    // Called while the screen still exists and before the pop, so the caller can refresh before it
    // is shown again.
    if (m_onRefunded)
        m_onRefunded();
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
}

} // namespace tandivo::sales
