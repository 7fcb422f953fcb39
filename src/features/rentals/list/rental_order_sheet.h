#pragma once

// One rental order in a bottom sheet: its number, customer, period, lines,
// total and the deposit held, and the moves its status allows ("Pick up"
// and "Cancel" while reserved, "Return" and "Cancel" while out). A press
// closes the sheet with the move chosen; the screen sends it.

#include "services/rentals/rental_draft.h"
#include "services/rentals/rental_order.h"
#include "shared/bottom_sheet.h"

#include <optional>

namespace tandivo::rentals {

class RentalOrderSheet : public BottomSheet
{
    Q_OBJECT
public:
    RentalOrderSheet(QWidget *context, const RentalOrder &order, const QString &currency);

    // The move pressed; none when the sheet was closed without one.
    std::optional<RentalMove> chosen() const { return m_chosen; }

private:
    void addMove(QLayout *row, RentalMove move);

    std::optional<RentalMove> m_chosen;
};

} // namespace tandivo::rentals
