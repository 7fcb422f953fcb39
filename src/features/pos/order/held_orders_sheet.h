#pragma once

// The held-orders sheet: "No held orders", or the heading "Held orders" and
// one row per parked sale, newest first (reference and amount, customer,
// number of lines and time of day), each with a delete button. Tapping a row
// asks to recall that order, the delete button to discard it; either closes
// the sheet. The till does the recall or discard.

#include "features/pos/cart/held_order.h"
#include "features/pos/sheets/choice_sheet.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <memory>
#include <optional>

namespace tandivo::pos {

struct HeldChoice
{
    enum class Kind { none, recall, discard }; // none: dismissed
    Kind kind = Kind::none;
    QString ref;
};

class HeldOrdersSheet : public ChoiceSheet
{
    Q_OBJECT
public:
    // `held` oldest first, as the cart keeps them; totals by the tax rule
    // given. The choice is written to `choice`, which outlives the sheet.
    HeldOrdersSheet(QWidget *context, const QList<HeldOrder> &held, bool taxInclusive,
                    std::shared_ptr<std::optional<HeldChoice>> choice);

private:
    void choose(HeldChoice::Kind kind, int row);

    QStringList m_refs; // newest first, as the rows show
    std::shared_ptr<std::optional<HeldChoice>> m_choice;
};

// Opens the sheet and waits for the choice (none when it was dismissed or
// its page went away).
QCoro::Task<HeldChoice> showHeldOrders(QWidget *context, QList<HeldOrder> held, bool taxInclusive);

// The row's texts: "HOLD-3   GHS 12.00" and "Ama · 2 item(s) · 14:05".
QString heldOrderTitle(const HeldOrder &order, bool taxInclusive);
QString heldOrderSubtitle(const HeldOrder &order);

} // namespace tandivo::pos
