#pragma once

// "New cash book" / "Edit book": name, purpose and the cash already held.
// Saving needs the line; a failure stays in the dialog with what was typed.
// An existing book can be closed from here ("Close book"): the service
// keeps it archived with its entries, or deletes it when it has none.

#include "services/cash/cash_records.h"

#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::cash {

class BookDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    BookDialog(QWidget *parent, AppScope &scope, std::optional<CashBook> existing);

    // The snack bar text after the book was closed; none after a save.
    const std::optional<QString> &closedText() const { return m_closedText; }

private:
    QCoro::Task<> save();
    QCoro::Task<> closeBook();

    AppScope &m_scope;
    std::optional<CashBook> m_existing;
    ui::FormField *m_name;
    ui::FormField *m_purpose;
    ui::FormField *m_opening;
    std::optional<QString> m_closedText;
};

} // namespace tandivo::cash
