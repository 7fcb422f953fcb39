#pragma once

#include "shared/ui/dialog_frame.h"

namespace tandivo::ui {
class FormField;
}

namespace tandivo::payments {

// "Customer email": ExpressPay needs the customer's address. "Continue" takes
// the address trimmed, and only one with "@"; otherwise the field says why
// and the dialog stays.
class CustomerEmailDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    CustomerEmailDialog(QWidget *parent, const QString &email);

    // The typed address, trimmed.
    QString email() const;

private:
    bool confirm();

    ui::FormField *m_email;
};

} // namespace tandivo::payments
