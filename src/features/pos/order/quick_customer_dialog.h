#pragma once

// "New Customer": a name (required) and an optional phone number, added to
// the service at once. While the request runs "Add" is busy; a failure
// shows in the red snack bar of the till's window and keeps the dialog and
// its fields; success closes it with the new customer.

#include "data/models/customer.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <memory>
#include <optional>

namespace tandivo {
class ApiClient;
}
namespace tandivo::ui {
class BusyButton;
class FormField;
} // namespace tandivo::ui

namespace tandivo::pos {

class QuickCustomerDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `parent` is the till: the dialog is modal to its window and reports
    // failures there. The new customer is written to `created`.
    QuickCustomerDialog(ApiClient &client, QWidget *parent, std::shared_ptr<std::optional<Customer>> created);

private:
    QCoro::Task<> add();

    ApiClient &m_client;
    std::shared_ptr<std::optional<Customer>> m_created;
    ui::FormField *m_name;
    ui::FormField *m_phone;
};

// Opens the dialog and waits: the customer made, or none when it was
// cancelled or its page went away.
QCoro::Task<std::optional<Customer>> quickAddCustomer(QWidget *till, ApiClient &client);

} // namespace tandivo::pos
