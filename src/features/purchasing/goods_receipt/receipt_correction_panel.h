#pragma once

// The goods receipt's correction mode: a recorded receipt loaded into the
// form - its supplier, branch, reference, amount paid, its own currency and
// rate, and one line a movement. Posting asks why, then sends the form as
// that receipt's correction (straight, never queued, under one client UUID
// per confirmed correction). "Cancel correction" asks the form to go back
// to a plain receipt without sending.
//
// Object names: "cancelCorrection".

#include "features/purchasing/goods_receipt/receipt_mode_panel.h"
#include "features/purchasing/goods_receipt/receipt_postings.h"

#include "services/catalog/product_list.h"
#include "services/purchasing/purchase_record.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

class ReceiptCorrectionPanel : public ReceiptModePanel
{
    Q_OBJECT
public:
    ReceiptCorrectionPanel(AppScope &scope, QWidget *parent);

    Heading heading() const override;
    // "Cancel correction" stays as it is: the form lets it do nothing while a post is under way.
    void setBusy(bool) override {}

    // What the receipt puts on the form; none, with the reason shown, when
    // a foreign receipt has no readable rate, or a movement's product is not
    // in the catalogue or its quantity or cost does not read (the correction
    // books the receipt again in full).
    std::optional<ReceiptFill> fillFor(const PurchaseRecord &record, const catalog::ProductList &products);

    void hold(PurchaseRecord record) { m_record = std::move(record); }
    void release() { m_record.reset(); }
    const std::optional<PurchaseRecord> &record() const { return m_record; }

    // "Correct this receipt": why; none when the user let it be.
    QCoro::Task<std::optional<QString>> askReason();
    QCoro::Task<QString> send(PurchaseRecord corrected, GoodsReceipt receipt, QString reason);

Q_SIGNALS:
    // "Cancel correction" was pressed.
    void cancelAsked();

private:
    AppScope &m_scope;
    CorrectionPosting m_posting;
    std::optional<PurchaseRecord> m_record;
};

} // namespace tandivo::purchasing
