/*
 * Asks for a name and an optional phone number, creates the customer through the service and hands
 * the result to whoever awaits the dialog. The result travels through a shared optional:
 * quickAddCustomer makes it empty, add fills it once the request succeeds, and awaitAnswer is
 * given the same pointer. If the request throws, the optional stays empty and the failure handler
 * shows the message in the till's window.
 */
#include "features/pos/order/quick_customer_dialog.h"

#include "core/async.h"
#include "features/pos/sheets/awaited_answer.h"
#include "services/customers/customer_service.h"
#include "shared/empty_state.h"
#include "shared/ui/busy_button.h"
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
    : DialogFrame(parent, {.objectName = QStringLiteral("quickCustomerDialog"),
                           .title = tr("New Customer"),
                           .width = ui::DialogWidth::narrow}),
      m_client(client), m_created(std::move(created)),
      m_name(new ui::FormField(QStringLiteral("customerName"), tr("Name"), this)),
      m_phone(new ui::FormField(QStringLiteral("customerPhone"), tr("Phone (optional)"), this))
{
    body()->addWidget(m_name);
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    body()->addWidget(m_phone);

    addDismissButton(QStringLiteral("cancelCustomer"), tr("Cancel"));
    addConfirmButton(QStringLiteral("addCustomer"), tr("Add"));
    // A name of spaces only does not count, in line with the trimming in add.
    setConfirmCheck([this] { return !m_name->value().trimmed().isEmpty(); });
    // A failure is told in the till's window; the fields stay for another try.
    QPointer<QWidget> till(parent);
    setConfirmAction([this] { return add(); }, ui::OnFailure::handle([till](const ui::Failure &f) {
                         if (till)
                             showErrorSnackBar(till, f.message);
                     }));
    m_name->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> QuickCustomerDialog::add()
{
    const QString phone = m_phone->value().trimmed();
    // A phone field that is empty or holds only spaces is sent as no phone rather than as an empty
    // string.
    NewCustomer customer{m_name->value().trimmed(),
                         phone.isEmpty() ? std::nullopt : std::optional<QString>(phone)};
    // The coroutine keeps its own share of the result. After the wait it uses only this local,
    // never a member, so storing the customer does not depend on the dialog still existing.
    std::shared_ptr<std::optional<Customer>> created = m_created;
    QCoro::Task<Customer> request = CustomerService(m_client).quickCreate(std::move(customer));
    *created = co_await std::move(request);
}

QCoro::Task<std::optional<Customer>> quickAddCustomer(QWidget *till, ApiClient &client)
{
    // Shared by the dialog and the waiting side, so the result can be read even after the dialog
    // is destroyed.
    auto created = std::make_shared<std::optional<Customer>>();
    return awaitAnswer(new QuickCustomerDialog(client, till, created), created);
}

} // namespace tandivo::pos
