#pragma once

// "Close the till": the counted cash, with the expected cash of the last
// load and the live difference while the count reads as a number; "Close
// shift" only then. The closing is sent while the dialog stays open; the
// service's variance is kept for the caller.

#include "services/shifts/shift_service.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

#include <memory>

class QLabel;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::shifts {

class CloseTillDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    CloseTillDialog(QWidget *parent, ShiftService service, ActionKey key, QString shiftId, double expected,
                    QString currency);

    // The service's answer once the shift is closed.
    std::optional<ShiftClosing> closing() const { return *m_closing; }

private:
    void showDifference();

    ShiftService m_service;
    ActionKey m_key;
    QString m_shiftId;
    double m_expected;
    QString m_currency;
    ui::FormField *m_counted;
    QLabel *m_expectedLine;
    QLabel *m_difference;
    // Written by the closing task, which may end after the dialog.
    std::shared_ptr<std::optional<ShiftClosing>> m_closing = std::make_shared<std::optional<ShiftClosing>>();
};

} // namespace tandivo::shifts
