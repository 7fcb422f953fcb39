/*
 * Turns a recorded receipt into what the receipt form needs to book it again, or shows why that
 * cannot be done. fillFor() checks the currency rate first, then every movement, and builds the
 * lines only when both pass, so a refused receipt leaves the form untouched. The held record only
 * names the receipt in the heading and in the reason dialog; fillFor() and send() work from the
 * record they are given.
 */
#include "features/purchasing/goods_receipt/receipt_correction_panel.h"

#include "features/purchasing/goods_receipt/receipt_pick_items.h"
#include "features/purchasing/received/purchase_return_dialog.h"

#include "core/format.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/dialog_answer.h"

#include <QPushButton>

#include <cmath>
#include <functional>
#include <utility>

namespace tandivo::purchasing {

namespace {

// Why the receipt's movements cannot all be booked again: a product the
// catalogue lacks, or a quantity or cost that does not read.
std::optional<QString> movementsProblem(const PurchaseRecord &record,
                                        const QHash<QString, const Product *> &found)
{
    // All the movements are gone through before anything is reported, so one message names every
    // product concerned. A movement whose product is missing counts as missing only, even if it is
    // unreadable too, and missing products are reported ahead of unreadable ones.
    QStringList missing;
    QStringList unreadable;
    for (const PurchaseMovement &m : record.movements) {
        // A movement recorded without a product name is shown by its product id.
        const QString named = m.productName.value_or(m.productId);
        if (!found.contains(m.productId))
            missing.append(named);
        else if (m.unreadable)
            unreadable.append(named);
    }
    if (!missing.isEmpty())
        return ReceiptCorrectionPanel::tr(
                   "%1 cannot be corrected here: this till's catalogue does not hold %2. Nothing was done.")
            .arg(record.purchaseNo, format::someNames(missing));
    if (!unreadable.isEmpty())
        return ReceiptCorrectionPanel::tr(
                   "%1 cannot be corrected here: the quantity or cost of %2 does not read. Nothing was done.")
            .arg(record.purchaseNo, format::someNames(unreadable));
    return std::nullopt;
}

// Call this only after movementsProblem() has found nothing: each product is looked up and
// dereferenced without a check, and an id not in the map would give a null pointer.
QList<ReceiptLine> recordedLines(const PurchaseRecord &record, const QHash<QString, const Product *> &found)
{
    QList<ReceiptLine> lines;
    for (const PurchaseMovement &m : record.movements) {
        ReceiptLine l;
        l.product = *found.value(m.productId);
        // The line takes the size of the movement without its sign: a quantity of -5 or 5 both
        // give 5.
        l.qty = std::fabs(m.quantity);
        l.unitCost = m.unitCost.value_or(0);
        lines.append(std::move(l));
    }
    return lines;
}

} // namespace

ReceiptCorrectionPanel::ReceiptCorrectionPanel(AppScope &scope, QWidget *parent)
    : ReceiptModePanel(ui::ButtonRole::text, QStringLiteral("cancelCorrection"), tr("Cancel correction"),
                       Glyph::close, parent),
      m_scope(scope), m_posting(scope)
{
    connect(button(), &QPushButton::clicked, this, &ReceiptCorrectionPanel::cancelAsked);
}

ReceiptModePanel::Heading ReceiptCorrectionPanel::heading() const
{
    // With no record held the title has an empty receipt number.
    return {.title = tr("Correcting %1").arg(m_record ? m_record->purchaseNo : QString()),
            .tone = ui::ColorRole::warning,
            .help = tr("Change what is wrong and save. The original goes back out of stock and is replaced."),
            .receive = tr("Save Correction"),
            .receiving = tr("Correcting...")};
}

std::optional<ReceiptFill> ReceiptCorrectionPanel::fillFor(const PurchaseRecord &record,
                                                           const catalog::ProductList &products)
{
    // A foreign receipt booked again at a guessed rate of 1 would be wrong.
    const QString business = m_scope.settings().settings().currency;
    // This check has to stay ahead of the fill below, which reads the rate of a foreign receipt
    // without testing that there is one.
    if (const std::optional<QString> problem =
            foreignRateProblem(record.purchaseNo, record.currency, record.fxRate, business)) {
        showErrorSnackBar(this, *problem);
        return std::nullopt;
    }
    QStringList ids;
    for (const PurchaseMovement &m : record.movements)
        ids.append(m.productId);
    const QHash<QString, const Product *> found = productsNamed(products, ids);
    if (const std::optional<QString> problem = movementsProblem(record, found)) {
        showErrorSnackBar(this, *problem);
        return std::nullopt;
    }
    // The receipt's own currency and rate, never what the form held before.
    const QString code = record.currency && !record.currency->isEmpty() ? *record.currency : business;
    // A record in USD at 1.25, with EUR as the business currency, fills USD and 1.25. A record
    // with no currency fills EUR and 1, whatever rate it carries.
    return ReceiptFill{.supplierId = record.supplierId,
                       .branchId = record.branchId,
                       .reference = record.reference.value_or(QString()),
                       .amountPaid = record.amountPaid,
                       .currency = code,
                       .fxRate = code == business ? 1 : *record.fxRate,
                       .lines = recordedLines(record, found)};
}

QCoro::Task<std::optional<QString>> ReceiptCorrectionPanel::askReason()
{
    auto *dialog = new CorrectionReasonDialog(this, m_record ? m_record->purchaseNo : QString());
    std::function<QString(const CorrectionReasonDialog &)> answerOf = &CorrectionReasonDialog::reason;
    co_return co_await ui::askDialog(dialog, std::move(answerOf));
}

QCoro::Task<QString> ReceiptCorrectionPanel::send(PurchaseRecord corrected, GoodsReceipt receipt,
                                                  QString reason)
{
    // The record is passed by value, so calling release() while the post is running does not
    // change what is being corrected.
    return m_posting.send(std::move(corrected), std::move(receipt), std::move(reason));
}

} // namespace tandivo::purchasing
