#pragma once

// The codes of vouchers just issued, to write down or copy in one go.

#include "core/json.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

namespace tandivo::pricing {

class VouchersIssuedDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    VouchersIssuedDialog(QWidget *parent, const QList<json::bj::object> &issued);

    // The codes in the service's order, one per line.
    static QString codesText(const QList<json::bj::object> &issued);
};

// Shows the dialog (open(), never exec()) and completes when it closes.
QCoro::Task<> showIssued(QWidget *parent, QList<json::bj::object> issued);

} // namespace tandivo::pricing
