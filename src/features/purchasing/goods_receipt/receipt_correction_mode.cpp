#include "features/purchasing/goods_receipt/receipt_form.h"

#include "features/purchasing/goods_receipt/receipt_pick_items.h"
#include "features/purchasing/received/purchase_return_dialog.h"

#include "core/format.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form_field.h"
#include "shared/ui/money_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace tandivo::purchasing {

QCoro::Task<std::optional<QString>> ReceiptForm::askCorrectionReason()
{
    auto *dialog = new CorrectionReasonDialog(this, m_correcting ? m_correcting->purchaseNo : QString());
    std::function<QString(const CorrectionReasonDialog &)> answerOf = &CorrectionReasonDialog::reason;
    co_return co_await ui::askDialog(dialog, std::move(answerOf));
}

bool ReceiptForm::startCorrection(const PurchaseRecord &record)
{
    // A post under way resets the form when it lands: a correction taken in now would be wiped.
    if (m_busy) {
        showErrorSnackBar(this, tr("A receipt is being sent. Try again when it is done."));
        return false;
    }
    // A foreign receipt booked again at a guessed rate of 1 would be wrong.
    const QString business = m_scope.settings().settings().currency;
    if (const std::optional<QString> problem =
            foreignRateProblem(record.purchaseNo, record.currency, record.fxRate, business)) {
        showErrorSnackBar(this, *problem);
        return false;
    }
    // The correction books the receipt again in full: a line left out, or
    // taken at a cost that did not read, would change stock or value unseen.
    QStringList ids;
    for (const PurchaseMovement &m : record.movements)
        ids.append(m.productId);
    const QHash<QString, const Product *> found = productsNamed(m_products, ids);
    QStringList missing;
    QStringList unreadable;
    for (const PurchaseMovement &m : record.movements) {
        const QString named = m.productName.value_or(m.productId);
        if (!found.contains(m.productId))
            missing.append(named);
        else if (m.unreadable)
            unreadable.append(named);
    }
    if (!missing.isEmpty()) {
        showErrorSnackBar(
            this, tr("%1 cannot be corrected here: this till's catalogue does not hold %2. Nothing was done.")
                      .arg(record.purchaseNo, format::someNames(missing)));
        return false;
    }
    if (!unreadable.isEmpty()) {
        showErrorSnackBar(
            this,
            tr("%1 cannot be corrected here: the quantity or cost of %2 does not read. Nothing was done.")
                .arg(record.purchaseNo, format::someNames(unreadable)));
        return false;
    }
    QList<ReceiptLine> lines;
    for (const PurchaseMovement &m : record.movements) {
        ReceiptLine l;
        l.product = *found.value(m.productId);
        l.qty = std::fabs(m.quantity);
        l.unitCost = m.unitCost.value_or(0);
        lines.append(std::move(l));
    }
    keepPlainTerms();
    m_correcting = record;
    m_receivingOrder.reset();
    m_head.supplierId = record.supplierId;
    m_branch->setCurrentIndex(m_branch->findData(record.branchId));
    chooseBranch(record.branchId); // the pickers' figures follow (setting the index tells no one)
    m_reference->edit()->setText(record.reference.value_or(QString()));
    m_head.paidInFull = false;
    {
        const QSignalBlocker quiet(m_paidInFull);
        m_paidInFull->setChecked(false);
    }
    m_amount->setText(record.amountPaid > 0 ? format::fixed(record.amountPaid) : QString());
    m_head.amountPaidInput = record.amountPaid;
    // The receipt's own currency and rate, never what the form held before.
    const QString code = record.currency && !record.currency->isEmpty() ? *record.currency : business;
    const double rate = code == business ? 1 : *record.fxRate;
    setCurrency(code, rate);
    m_currency->showRate(rate); // the record's rate, not one being typed
    m_model->setLines(std::move(lines));
    bindSupplierPicker();
    showMode();
    refresh();
    return true;
}

void ReceiptForm::cancelCorrection()
{
    if (!m_correcting || m_busy)
        return;
    m_correcting.reset();
    restorePlainTerms();
    m_model->setLines({});
    m_reference->edit()->clear();
    m_amount->clear();
    m_head.amountPaidInput = 0;
    showMode();
    refresh();
    Q_EMIT correctionCancelled();
}

} // namespace tandivo::purchasing
