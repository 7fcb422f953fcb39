#pragma once

// A supplier made without leaving the receipt: the typed name (as typed),
// a phone, "Add and use it". The save needs the line; a failure stays in
// the dialog in red with what was typed.
//
//     std::optional<Supplier> made = co_await askQuickSupplier(this, scope, typed);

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

class QuickSupplierDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    QuickSupplierDialog(QWidget *parent, AppScope &scope, const QString &typed);
    const std::optional<Supplier> &made() const { return m_made; }

private:
    QCoro::Task<> save();

    AppScope &m_scope;
    ui::FormField *m_name;
    ui::FormField *m_phone;
    std::optional<Supplier> m_made;
};

QCoro::Task<std::optional<Supplier>> askQuickSupplier(QWidget *parent, AppScope &scope, QString typed);

} // namespace tandivo::purchasing
