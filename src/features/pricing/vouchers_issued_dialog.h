#pragma once

// The codes of vouchers just issued, to write down or copy in one go.

#include "services/pricing/voucher.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

namespace tandivo::pricing {

class VouchersIssuedDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    VouchersIssuedDialog(QWidget *parent, const QList<Voucher> &issued);

    // The codes in the service's order, one per line.
    static QString codesText(const QList<Voucher> &issued);
};

// Shows the dialog (open(), never exec()) and completes when it closes.
QCoro::Task<> showIssued(QWidget *parent, QList<Voucher> issued);

} // namespace tandivo::pricing
