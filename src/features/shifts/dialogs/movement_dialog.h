#pragma once

// A drawer movement (pay in, pay out, drop to the safe): the amount and what
// it was for, recorded while the dialog stays open. An amount of 0 or less,
// or one that does not read, is refused on its field; a failure keeps what
// was typed.

#include "services/shifts/shift_service.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

namespace tandivo::ui {
class FormField;
}

namespace tandivo::shifts {

class MovementDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    MovementDialog(QWidget *parent, ShiftService service, ActionKey key, QString shiftId, MovementType type,
                   const QString &prompt);

private:
    ShiftService m_service;
    ActionKey m_key;
    QString m_shiftId;
    MovementType m_type;
    ui::FormField *m_amount;
    ui::FormField *m_reason;
};

} // namespace tandivo::shifts
