/*
 * Asks for a new supplier's name and phone and hands the stored supplier back to the awaiting
 * caller. askQuickSupplier makes the dialog and waits on it; the confirm check turns a blank name
 * away, then the confirm action runs save, which sends both texts and keeps the returned record in
 * m_made. The answer is read from m_made, so it is none unless a save has come through.
 */
#include "features/purchasing/suppliers/quick_supplier_dialog.h"

#include "services/purchasing/purchasing_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QLineEdit>
#include <QPointer>

namespace tandivo::purchasing {

QuickSupplierDialog::QuickSupplierDialog(QWidget *parent, AppScope &scope, const QString &typed)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("quickSupplierDialog"), .title = tr("New supplier")}),
      m_scope(scope), m_name(new ui::FormField(QStringLiteral("supplierName"), tr("Name"), this)),
      m_phone(new ui::FormField(QStringLiteral("supplierPhone"), tr("Phone"), this))
{
    body()->addWidget(ui::wrappedLabel(tr("Enough to book this order against. The rest can wait."),
                                       ui::TextRole::helper, this));
    m_name->setRequired(tr("Give the supplier a name."));
    m_name->edit()->setText(typed);
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    body()->addWidget(m_name);
    body()->addWidget(m_phone);
    addDismissButton(QStringLiteral("cancelSupplier"), tr("Cancel"));
    addConfirmButton(QStringLiteral("addSupplier"), tr("Add and use it"));
    setConfirmCheck([this] {
        // A name of blanks only is no name.
        if (m_name->edit()->text().trimmed().isEmpty()) {
            m_name->setError(tr("Give the supplier a name."));
            return false;
        }
        return true;
    });
    setConfirmAction([this] { return save(); });
    m_name->edit()->setFocus();
}

QCoro::Task<> QuickSupplierDialog::save()
{
    // The dialog may be destroyed while the request is out, so m_made is written only if this
    // pointer is still set after the wait.
    QPointer<QuickSupplierDialog> self(this);
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    // The check trimmed only a copy: " Ann " passes it and goes to the service with its blanks.
    QCoro::Task<Supplier> adding = service.addSupplier(m_name->edit()->text(), m_phone->edit()->text());
    Supplier made = co_await std::move(adding);
    if (self)
        m_made = std::move(made);
}

QCoro::Task<std::optional<Supplier>> askQuickSupplier(QWidget *parent, AppScope &scope, QString typed)
{
    auto *dialog = new QuickSupplierDialog(parent, scope, typed);
    std::function<std::optional<Supplier>(const QuickSupplierDialog &)> answerOf = &QuickSupplierDialog::made;
    std::optional<std::optional<Supplier>> answer = co_await ui::askDialog(dialog, std::move(answerOf));
    // The outer optional is the dialog's answer, the inner one is made(); if either is empty the
    // caller gets none.
    co_return answer ? *answer : std::nullopt;
}

} // namespace tandivo::purchasing
