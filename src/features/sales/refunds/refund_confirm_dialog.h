#pragma once

// "Confirm Refund": the invoice, the refund total and how the money goes
// back ("Cash", "Card", "Mobile Money" or "Bank"; "Cash" at first).
//
// Object names: "refundConfirmDialog", the chips "refundMethod_<word>",
// the buttons "refundCancel" and "refundConfirm".

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <optional>

namespace tandivo::ui {
class FilterChips;
}

namespace tandivo::sales {

class RefundConfirmDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    RefundConfirmDialog(QWidget *parent, const QString &orderNo, double total);

    QString method() const;

private:
    ui::FilterChips *m_methods;
};

// The chosen method once confirmed; none when cancelled, closed, or when
// `parent` went away meanwhile.
QCoro::Task<std::optional<QString>> confirmRefund(QWidget *parent, QString orderNo, double total);

} // namespace tandivo::sales
