#pragma once

// "Open the till": the opening float, sent while the dialog stays open; it
// closes when the shift is open, and keeps what was typed on a failure. An
// empty float opens with 0; text that does not read is refused on the field.

#include "services/shifts/shift_service.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

namespace tandivo::ui {
class FormField;
}

namespace tandivo::shifts {

class OpenTillDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    OpenTillDialog(QWidget *parent, ShiftService service, ActionKey key);

private:
    ShiftService m_service;
    ActionKey m_key;
    ui::FormField *m_float;
};

} // namespace tandivo::shifts
