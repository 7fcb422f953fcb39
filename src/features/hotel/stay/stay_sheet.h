#pragma once

// The booking sheet: "RES-1 — Ama Owusu" over the stay and its money, what
// of it is kept for the service's answer (a payment sent when the line
// dropped), then the actions its status allows (stay_rows.h). A row closes the sheet and
// reports its action; the caller runs it. A guest in house with a door PIN
// sees it on its own row with a copy button that leaves the sheet open.

#include "features/hotel/stay/stay_rows.h"

#include "services/hotel/reservation.h"
#include "shared/bottom_sheet.h"

namespace tandivo {
class ActionStore;
}

namespace tandivo::hotel {

class StaySheet : public BottomSheet
{
    Q_OBJECT
public:
    StaySheet(QWidget *context, const Reservation &booking, const QString &currency, ActionStore &kept);

Q_SIGNALS:
    // A row was chosen; the sheet is closing.
    void actionChosen(tandivo::hotel::StayAction action);
};

// Puts the PIN on the clipboard and says so ("PIN copied.") in `context`'s window.
void copyPin(QWidget *context, const QString &pin);

} // namespace tandivo::hotel
