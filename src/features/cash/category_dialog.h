#pragma once

// "New category", "Sub-category of <parent>" or "Edit category": a name and
// whether it is for money in, money out or both. Saving needs the line; a
// failure stays in the dialog with what was typed.

#include "services/cash/cash_records.h"

#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class FormField;
class SegmentedControl;
} // namespace tandivo::ui

namespace tandivo::cash {

struct CategoryDialogArgs
{
    std::optional<CashCategory> existing;
    std::optional<QString> parentId;
    std::optional<QString> parentName;
};

class CategoryDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    CategoryDialog(QWidget *parent, AppScope &scope, CategoryDialogArgs args);

private:
    QCoro::Task<> save();

    AppScope &m_scope;
    CategoryDialogArgs m_args;
    ui::FormField *m_name;
    ui::SegmentedControl *m_kind;
};

} // namespace tandivo::cash
