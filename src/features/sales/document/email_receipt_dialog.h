#pragma once

// Asking where a receipt is e-mailed. Answers the trimmed address after
// "Send", none after "Cancel" or any other close. Object names:
// "emailReceiptDialog", "emailReceiptTo", "emailReceiptCancel", "emailReceiptSend".

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <optional>

namespace tandivo::sales {

class EmailReceiptDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    EmailReceiptDialog(QWidget *parent, const QString &orderNo, const QString &to);
};

QCoro::Task<std::optional<QString>> askReceiptAddress(QWidget *parent, QString orderNo, QString to);

} // namespace tandivo::sales
