#pragma once

// "Add station" / "Edit station": the station's name, its network printer's
// address (optional: without one its tickets show only on the kitchen
// display) and port (9100 when left empty). Save sends while the dialog
// stays open; a refusal stays on its failure line. Save does nothing while
// the name is blank; a port that is no whole number says so on its field.

#include "services/restaurant/floor_plan.h"
#include "shared/ui/dialog_frame.h"

#include <functional>
#include <optional>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::restaurant {

class StationDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(StationDraft)>;

    // `station` none: a new station.
    StationDialog(QWidget *parent, const std::optional<PrepStation> &station, Send send);

    std::optional<StationDraft> draft() const;

private:
    Send m_send;
    ui::FormField *m_name;
    ui::FormField *m_host;
    ui::FormField *m_port;
};

} // namespace tandivo::restaurant
