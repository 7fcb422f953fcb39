/*
 * Edits one supplier, new or existing, and puts the result back into a list. askSupplier opens the
 * dialog and waits; confirming with a real name runs save, which sends the fields and keeps the
 * stored record in m_saved, from where the answer is read. withSaved stands apart from the dialog:
 * it takes a list and such a record and returns the list with the record in its sorted place.
 */
#include "features/purchasing/suppliers/supplier_dialog.h"

#include "services/purchasing/purchasing_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace tandivo::purchasing {

SupplierDialog::SupplierDialog(QWidget *parent, AppScope &scope, std::optional<Supplier> existing)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("supplierDialog"),
                               .title = existing ? tr("Edit Supplier") : tr("New Supplier"),
                               .width = ui::DialogWidth::regular}),
      m_scope(scope), m_existing(std::move(existing)),
      m_name(new ui::FormField(QStringLiteral("supplierName"), tr("Name *"), this)),
      m_contact(new ui::FormField(QStringLiteral("supplierContact"), tr("Contact person"), this)),
      m_phone(new ui::FormField(QStringLiteral("supplierPhone"), tr("Phone"), this)),
      m_email(new ui::FormField(QStringLiteral("supplierEmail"), tr("Email"), this)),
      m_address(new ui::FormField(QStringLiteral("supplierAddress"), tr("Address"), this))
{
    // A detail the supplier does not have is shown as an empty field. After this the difference is
    // gone: save sends an empty text for it, not none.
    if (m_existing) {
        m_name->edit()->setText(m_existing->name);
        m_contact->edit()->setText(m_existing->contactPerson.value_or(QString()));
        m_phone->edit()->setText(m_existing->phone.value_or(QString()));
        m_email->edit()->setText(m_existing->email.value_or(QString()));
        m_address->edit()->setText(m_existing->address.value_or(QString()));
    }
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    for (ui::FormField *f : {m_name, m_contact, m_phone, m_email, m_address})
        body()->addWidget(f);
    addDismissButton(QStringLiteral("cancelSupplier"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveSupplier"), tr("Save"));
    // A name of blanks only: nothing is sent and the dialog stays.
    setConfirmCheck([this] { return !m_name->edit()->text().trimmed().isEmpty(); });
    setConfirmAction([this] { return save(); }, ui::OnFailure::snackBar());
    m_name->edit()->setFocus();
}

QCoro::Task<> SupplierDialog::save()
{
    // Tells after the wait whether the dialog still exists; without it a late reply would be
    // written into a destroyed object.
    QPointer<SupplierDialog> self(this);
    Supplier fields;
    fields.name = m_name->edit()->text();
    fields.contactPerson = m_contact->edit()->text();
    fields.phone = m_phone->edit()->text();
    fields.email = m_email->edit()->text();
    fields.address = m_address->edit()->text();
    // The id is what tells an edit from a new supplier, so it stays none unless the dialog was
    // opened with an existing record.
    std::optional<QString> id;
    if (m_existing)
        id = m_existing->id;
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<Supplier> saving = service.saveSupplier(std::move(id), std::move(fields));
    // What is kept is the record the service returns, not the fields typed here, so a new supplier
    // comes back with whatever the service filled in.
    Supplier stored = co_await std::move(saving);
    if (self)
        m_saved = std::move(stored);
}

QCoro::Task<std::optional<Supplier>> askSupplier(QWidget *parent, AppScope &scope, std::optional<Supplier> existing)
{
    auto *dialog = new SupplierDialog(parent, scope, std::move(existing));
    std::function<std::optional<Supplier>(const SupplierDialog &)> answerOf = &SupplierDialog::saved;
    std::optional<std::optional<Supplier>> answer = co_await ui::askDialog(dialog, std::move(answerOf));
    // None comes out both when the dialog gave no answer and when it closed with nothing saved.
    co_return answer ? *answer : std::nullopt;
}

QList<Supplier> withSaved(const QList<Supplier> &suppliers, const Supplier &saved)
{
    // Dropping the record with the saved id first makes one path serve both cases: an edit
    // replaces its old entry and a new supplier finds nothing to drop.
    QList<Supplier> out;
    for (const Supplier &s : suppliers) {
        if (s.id != saved.id)
            out.append(s);
    }
    // Appended before the stable sort, the saved supplier lands after others whose names are equal
    // in lower case. With Bolt (1) and Acme (2), renaming 1 to "acme" gives Acme (2), then acme
    // (1).
    out.append(saved);
    // Character code by character code, in lower case.
    std::stable_sort(out.begin(), out.end(),
                     [](const Supplier &a, const Supplier &b) { return a.name.toLower() < b.name.toLower(); });
    return out;
}

} // namespace tandivo::purchasing
