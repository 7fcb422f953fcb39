#pragma once

// "Add table" / "Edit table": the table's name or number, its seats (4 when
// left empty) and its shape. Save sends while the dialog stays open and
// closes it once the service took the table; a refusal stays on the
// dialog's failure line with what was typed. Save does nothing while the
// name is blank; seats that are no whole number say so on their field.

#include "services/restaurant/dining_floor.h"
#include "services/restaurant/floor_plan.h"
#include "shared/ui/dialog_frame.h"

#include <functional>
#include <optional>

namespace tandivo::ui {
class FormField;
class SegmentedControl;
} // namespace tandivo::ui

namespace tandivo::restaurant {

class TableDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(TableDraft)>;

    // `table` none: a new table.
    TableDialog(QWidget *parent, const std::optional<DiningTable> &table, Send send);

    // What Save sends now; none while the name is blank or the seats do not read.
    std::optional<TableDraft> draft() const;

private:
    Send m_send;
    ui::FormField *m_name;
    ui::FormField *m_seats;
    ui::SegmentedControl *m_shape;
};

} // namespace tandivo::restaurant
