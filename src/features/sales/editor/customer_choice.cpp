/*
 * Holds the chosen customer together with the list it is picked from. Choices by the user, by the
 * editor and by the new-customer form meet in choose(), which stores the customer, renews the
 * picker and emits changed. load() fills the list from the service or, failing that, from the
 * catalogue provider's copy; an id asked for while the list is still empty waits in m_wantedId and
 * is settled there.
 */
#include "features/sales/editor/customer_choice.h"

#include "services/catalog/catalog_provider.h"

#include "services/customers/customer_service.h"
#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/customer_route_types.h"
#include "shared/pickers/customer_pick_texts.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::sales {

CustomerChoice::CustomerChoice(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_picker(new SearchPickerField(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ui::label(tr("Customer"), ui::TextRole::label, this));
    auto *row = new QHBoxLayout;
    m_picker->setObjectName(QStringLiteral("customerPicker"));
    m_picker->setHint(tr("Walk-in — type a name or phone"));
    m_picker->setNoneLabel(tr("Walk-in (no customer)"));
    row->addWidget(m_picker, 1);
    auto *add = new QToolButton(this);
    add->setObjectName(QStringLiteral("newCustomer"));
    add->setIcon(icons::icon(Glyph::personAdd, 22, ui::color(ui::ColorRole::primary)));
    add->setIconSize(QSize(22, 22));
    add->setAutoRaise(true);
    add->setToolTip(tr("New customer"));
    connect(add, &QToolButton::clicked, this, &CustomerChoice::addCustomer);
    row->addWidget(add);
    column->addLayout(row);
    // Sets up the picker while the list is still empty; load() renews its options.
    showOptions();
}

// Drops an id that is still waiting, so a choice made while the customers load is not replaced
// when they arrive. The signal comes last, when the member and the picker already agree, and it is
// emitted even if the same customer is chosen again.
void CustomerChoice::choose(std::optional<Customer> customer)
{
    m_wantedId.reset();
    m_customer = std::move(customer);
    showOptions();
    Q_EMIT changed(m_customer);
}

void CustomerChoice::chooseId(std::optional<QString> id, std::optional<Customer> meanwhile)
{
    std::optional<Customer> found = findId(id);
    const bool listed = found.has_value();
    if (!found && id && meanwhile) {
        found = std::move(meanwhile);
        found->id = *id;
    }
    // Has to run before m_wantedId is set below, because choose() clears it.
    choose(std::move(found));
    // Looked for again when the customers come.
    if (!listed && id && m_customers.isEmpty())
        m_wantedId = std::move(id);
}

std::optional<Customer> CustomerChoice::findId(const std::optional<QString> &id) const
{
    if (!id)
        return std::nullopt;
    const auto it =
        std::find_if(m_customers.cbegin(), m_customers.cend(), [&id](const Customer &c) { return c.id == *id; });
    if (it == m_customers.cend())
        return std::nullopt;
    return *it;
}

QCoro::Task<> CustomerChoice::load()
{
    // Read before the wait and used only if the request gives nothing. A list that loads but is
    // empty still counts as loaded and is taken over this copy.
    const QList<Customer> remembered = m_scope.shared<catalog::CatalogProvider>().customers();
    // This widget may be destroyed during the request; self is then null and no member may be
    // touched after the wait.
    QPointer<CustomerChoice> self(this);
    CustomerService service(m_scope.api());
    QCoro::Task<QList<Customer>> loading = service.list();
    std::optional<QList<Customer>> loaded =
        co_await ui::guarded(this, std::move(loading), ui::OnFailure::silent());
    if (!self)
        co_return;
    if (loaded)
        m_customers = std::move(*loaded);
    else if (!remembered.isEmpty())
        m_customers = remembered;
    else
        co_return;
    // The customer asked for before the list came, or its stand-in record:
    // the listed record replaces it, a stand-in stays when it is not listed.
    if (m_wantedId && (!m_customer || m_customer->id == *m_wantedId)) {
        std::optional<Customer> found = findId(m_wantedId);
        // With no customer chosen yet, choose() runs even when the id was not found, which ends
        // the wait as a walk-in.
        if (found || !m_customer) {
            choose(std::move(found));
            co_return;
        }
        m_wantedId.reset();
    }
    // The chosen customer is the same as before, so the picker's rows are renewed without emitting
    // changed.
    showOptions();
}

void CustomerChoice::showOptions()
{
    m_picker->setOptions<Customer>(m_customers, m_customer,
                                   {.labelOf = [](const Customer &c) { return c.name; },
                                    .searchTextOf = customerSearchText,
                                    .subtitleOf = customerContact,
                                    .onChanged = [this](std::optional<Customer> c) { choose(std::move(c)); },
                                    .onCreate = {}});
}

void CustomerChoice::addCustomer()
{
    // The form's callback may come after this widget is gone; the guarded pointer then makes it do
    // nothing.
    QPointer<CustomerChoice> self(this);
    openRoute(this, m_scope,
              NewCustomerRoute{.initialName = QString(), .onSaved = [self](const Customer &c) {
                                   if (!self)
                                       return;
                                   self->m_customers.append(c);
                                   // A stable sort keeps names that differ only in case in their
                                   // existing order, with the new customer after the earlier ones.
                                   std::stable_sort(self->m_customers.begin(), self->m_customers.end(),
                                                    [](const Customer &a, const Customer &b) {
                                                        return a.name.compare(b.name, Qt::CaseInsensitive) <
                                                               0;
                                                    });
                                   // Also renews the picker's options, which is how the appended
                                   // customer gets into them.
                                   self->choose(c);
                               }});
}

} // namespace tandivo::sales
