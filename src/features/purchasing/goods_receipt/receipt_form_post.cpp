/*
 * Posts what the form holds: post checks the fields, then the receipt as a whole, hands it to the
 * panel of the current mode through send, and on success tells the user and empties the form in
 * finishPost. A refused or failed post leaves the entries as they are. m_busy keeps a second post
 * out while one is being sent. Both coroutines hold a QPointer to the form, since it may be
 * destroyed while they wait, and must test it before touching a member again.
 */
#include "features/purchasing/goods_receipt/receipt_form.h"

#include "services/catalog/catalog_provider.h"
#include "services/purchasing/posting_refresh.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/line_table.h"
#include "shared/ui/money_field.h"

#include <QPointer>

#include <utility>

namespace tandivo::purchasing {

std::optional<QString> ReceiptForm::fieldProblem()
{
    if (const std::optional<QString> problem = m_table->revealProblem())
        return problem;
    // A figure that does not read is never taken as 0.
    for (auto [field, input] : {std::pair{m_amountField, m_amount}, std::pair{m_carriageField, m_carriage}}) {
        // A hidden field cannot be put right by the user, so what it holds does not block the
        // post.
        if (!field->isVisible())
            continue;
        if (const std::optional<QString> problem = input->problem()) {
            field->setError(*problem);
            input->setFocus();
            return *problem;
        }
    }
    return std::nullopt;
}

std::optional<QString> ReceiptForm::postProblem(const GoodsReceipt &r)
{
    if (std::optional<QString> refusal = receiptRefusal(r))
        return refusal;
    if (mode() == m_orderPanel)
        return m_orderPanel->refusal(r);
    return std::nullopt;
}

QCoro::Task<> ReceiptForm::post()
{
    if (m_busy)
        co_return;
    std::optional<QString> problem = fieldProblem();
    const GoodsReceipt r = receipt();
    if (!problem)
        problem = postProblem(r);
    if (problem) {
        showErrorSnackBar(this, *problem);
        co_return;
    }
    QPointer<ReceiptForm> self(this);
    QCoro::Task<std::optional<QString>> sending = send(r);
    const std::optional<QString> told = co_await std::move(sending);
    if (!self || !told)
        co_return; // the failure is shown; the form keeps everything, in its mode
    finishPost(r, *told);
}

QCoro::Task<std::optional<QString>> ReceiptForm::send(GoodsReceipt r)
{
    QPointer<ReceiptForm> self(this);
    std::optional<QCoro::Task<QString>> sending;
    if (mode() == m_correctionPanel) {
        // Copied before the wait, since the panel's record may be released while the reason is
        // being asked.
        const PurchaseRecord corrected = *m_correctionPanel->record();
        QCoro::Task<std::optional<QString>> asking = m_correctionPanel->askReason();
        const std::optional<QString> reason = co_await std::move(asking);
        // m_busy is not set while the reason is asked, so another post may have started or the
        // correction been left meanwhile; either one ends this post with nothing sent.
        if (!self || !reason || m_busy || !m_correctionPanel->record())
            co_return std::nullopt;
        // What is sent is what the form holds once the reason is given.
        sending.emplace(m_correctionPanel->send(corrected, receipt(), *reason));
    } else if (mode() == m_orderPanel) {
        sending.emplace(m_orderPanel->send(std::move(r)));
    } else {
        sending.emplace(m_plainPanel->send(std::move(r)));
    }
    setBusy(true);
    std::optional<QString> told = co_await ui::guarded(this, std::move(*sending));
    if (self)
        setBusy(false);
    co_return told;
}

void ReceiptForm::finishPost(const GoodsReceipt &r, const QString &told)
{
    SnackBar::show(window(), told);
    QStringList postedIds;
    for (const ReceiptLine &l : r.lines) {
        if (l.taken())
            postedIds.append(l.product->id);
    }
    // The refresh works from the posted receipt, so it has to take its ids and branch from r and
    // not from the form, which is emptied next.
    startRefreshOfPostedProducts(&m_scope.api(), &m_scope.shared<catalog::CatalogProvider>(),
                                 std::move(postedIds), r.branchId.value_or(QString()));
    resetAfterPost();
    Q_EMIT posted();
}

void ReceiptForm::setBusy(bool busy)
{
    m_busy = busy;
    m_receive->setBusy(busy);
    showMode();
}

void ReceiptForm::resetAfterPost()
{
    // Both modes are let go before showMode runs below, so the form is redrawn with neither an
    // order nor a correction held.
    m_correctionPanel->release();
    m_orderPanel->release();
    restorePlainTerms();
    m_model->setLines({});
    m_reference->edit()->clear();
    m_amount->clear();
    m_carriage->clear();
    m_head.amountPaidInput = 0;
    m_head.carriage = 0;
    showMode();
    refresh();
}

} // namespace tandivo::purchasing
