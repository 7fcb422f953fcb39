#pragma once

#include <QDialog>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::payments {

// "Customer email": ExpressPay needs the customer's address. "Continue" takes
// the address trimmed, and only one with "@"; otherwise the field says why
// and the dialog stays.
class CustomerEmailDialog : public QDialog
{
    Q_OBJECT
public:
    CustomerEmailDialog(QWidget *parent, const QString &email);

    // The typed address, trimmed.
    QString email() const;

private:
    void confirm();

    ui::FormField *m_email;
};

} // namespace tandivo::payments
