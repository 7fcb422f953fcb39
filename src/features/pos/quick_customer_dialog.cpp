/*
 * Asks for a name and an optional phone, has the customer created by the service, and gives the
 * result to whoever awaits quickAddCustomer. Dialog and caller share one optional: it stays empty
 * on cancel and is filled just before the dialog accepts. A failed request leaves the dialog open
 * with its fields for another try.
 */
#include "features/pos/quick_customer_dialog.h"

#include "core/async.h"
#include "features/pos/awaited_answer.h"
#include "features/pos/dialog_column.h"
#include "services/customers/customer_service.h"
#include "shared/empty_state.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

QuickCustomerDialog::QuickCustomerDialog(ApiClient &client, QWidget *parent,
                                         std::shared_ptr<std::optional<Customer>> created)
    : QDialog(parent), m_client(client), m_created(std::move(created)),
      m_name(new ui::FormField(QStringLiteral("customerName"), tr("Name"), this)),
      m_phone(new ui::FormField(QStringLiteral("customerPhone"), tr("Phone (optional)"), this)),
      m_add(new ui::BusyButton(QStringLiteral("addCustomer"), tr("Add"), this))
{
    setObjectName(QStringLiteral("quickCustomerDialog"));
    setMinimumWidth(360);
    QVBoxLayout *column = titledColumn(this, tr("New Customer"));
    column->addWidget(m_name);
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_phone);

    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("cancelCustomer"), tr("Cancel"), this);
    // Dialog buttons are auto-default in Qt, so Cancel could take over the Enter key when focused.
    // With both switched off and Add the default, Enter in a field adds the customer.
    cancel->setAutoDefault(false);
    m_add->setAutoDefault(false);
    m_add->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(add()); });
    addButtonRow(column, {cancel, m_add});
    m_name->setFocus(Qt::OtherFocusReason);
}

// Runs one creation request. The busy flag turns away a second press while it is under way, and a
// name of blanks alone sends nothing.
QCoro::Task<> QuickCustomerDialog::add()
{
    const QString name = m_name->value().trimmed();
    if (name.isEmpty() || m_add->isBusy())
        co_return;
    const QString phone = m_phone->value().trimmed();
    // A blank phone is sent as absent, not as an empty text.
    NewCustomer customer{name, phone.isEmpty() ? std::nullopt : std::optional<QString>(phone)};

    // The failure message goes to the till and not to this dialog, which may be gone when the
    // answer comes. The till is held weakly for the same reason.
    QPointer<QWidget> till(parentWidget());
    auto onFailure = ui::OnFailure::handle([till](const ui::Failure &f) {
        if (till)
            showErrorSnackBar(till, f.message);
    });
    m_add->setBusy(true);
    QCoro::Task<Customer> request = CustomerService(m_client).quickCreate(std::move(customer));
    // Cancelling stays possible during the request, so the dialog is checked before its button or
    // result is touched.
    QPointer<QuickCustomerDialog> self(this);
    std::optional<Customer> made = co_await ui::guarded(this, std::move(request), std::move(onFailure));
    if (!self)
        co_return;
    if (!made) {
        m_add->setBusy(false); // failed and reported: the fields stay for another try
        co_return;
    }
    *m_created = std::move(*made);
    // Accepting comes last, so the result is in place by the time the dialog has finished.
    accept();
}

QCoro::Task<std::optional<Customer>> quickAddCustomer(QWidget *till, ApiClient &client)
{
    // Shared ownership keeps the result alive whichever of dialog and caller ends first.
    auto created = std::make_shared<std::optional<Customer>>();
    return awaitAnswer(new QuickCustomerDialog(client, till, created), created);
}

} // namespace tandivo::pos
