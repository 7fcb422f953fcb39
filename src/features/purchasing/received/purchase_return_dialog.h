#pragma once

// "Return goods from PUR-0001": one row a product the receipt brought in
// (a product held on several movements is one row), how many go back of
// each, and why. "Return" sends it at once, never queued: one line a
// product with a quantity above 0 and the reason. Nothing to send, or no
// reason, says so and keeps what was typed; a refusal or a lost answer
// shows in the red snack bar and keeps the dialog. Pressing "Return" again
// with the same figures is the same return under the same client UUID.
//
// Object names: "returnDialog", "returnRow", "returnBack" (one a row),
// "returnReason", "cancelReturn", "confirmReturn".

#include "services/purchasing/purchase_return.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

class QLineEdit;

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

class PurchaseReturnDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `key` outlives the dialog, so a return started again carries the same UUID.
    PurchaseReturnDialog(QWidget *parent, AppScope &scope, ActionKey key, const PurchaseRecord &record);

    bool returned() const { return m_returned; }

private:
    QCoro::Task<> send();

    AppScope &m_scope;
    ActionKey m_key;
    QString m_purchaseId;
    QList<ReturnRow> m_rows;
    QList<QLineEdit *> m_back;
    QLineEdit *m_reason;
    bool m_returned = false;
};

// "Correct this receipt": why, trimmed, 3 to 300 characters; "Correct it"
// does nothing until then.
//
// Object names: "correctionReasonDialog", "correctionReason",
// "cancelCorrectionReason", "confirmCorrection".
class CorrectionReasonDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    CorrectionReasonDialog(QWidget *parent, const QString &purchaseNo);

    QString reason() const;

private:
    QLineEdit *m_reason;
};

} // namespace tandivo::purchasing
