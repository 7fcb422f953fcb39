#pragma once

// The supplier dialog: "New Supplier" or "Edit Supplier" with its five
// fields. "Save" with a name of blanks does nothing; otherwise the supplier
// is posted (new) or put (edit) with the five trimmed texts, empty ones as
// empty texts. A failure shows in the red snack bar and keeps the dialog.
//
// Object names: "supplierDialog", "supplierName", "supplierContact",
// "supplierPhone", "supplierEmail", "supplierAddress", "cancelSupplier",
// "saveSupplier".

#include "data/models/business_records.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::purchasing {

class SupplierDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    SupplierDialog(QWidget *parent, AppScope &scope, std::optional<Supplier> existing);

    const std::optional<Supplier> &saved() const { return m_saved; }

private:
    QCoro::Task<> save();

    AppScope &m_scope;
    std::optional<Supplier> m_existing;
    std::optional<Supplier> m_saved;
    ui::FormField *m_name;
    ui::FormField *m_contact;
    ui::FormField *m_phone;
    ui::FormField *m_email;
    ui::FormField *m_address;
};

// The saved supplier; none when the dialog was left without saving.
QCoro::Task<std::optional<Supplier>> askSupplier(QWidget *parent, AppScope &scope, std::optional<Supplier> existing);

// The list after a save: the others, then the saved one, by name in lower case.
QList<Supplier> withSaved(const QList<Supplier> &suppliers, const Supplier &saved);

} // namespace tandivo::purchasing
