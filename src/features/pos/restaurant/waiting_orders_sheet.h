#pragma once

// The waiting-orders sheet: "No orders waiting.", or the heading "Orders
// waiting" and one row per order in the service's order - the channel's
// badge, the number and pickup name, the channel, item count and time, a
// green "PAID" tag for orders paid online, and the total in the business
// currency. Choosing a row closes the sheet with that order.

#include "features/pos/sheets/choice_sheet.h"
#include "services/restaurant/waiting_order.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tandivo::pos {

// The texts of one row.
struct WaitingOrderRow
{
    QString badge;    // "Website", "WhatsApp" or "Self-service"
    QString title;    // "12 · Table 5"
    QString subtitle; // "Self-service • 2 item(s) • 14:05"
    bool paid = false;
    QString total; // "GHS 45.00"

    static WaitingOrderRow of(const WaitingOrder &order, const QString &currency);
};

class WaitingOrdersSheet : public ChoiceSheet
{
    Q_OBJECT
public:
    WaitingOrdersSheet(QWidget *context, const QList<WaitingOrder> &waiting, const QString &currency,
                       std::shared_ptr<std::optional<qsizetype>> chosen);

private:
    void choose(int row);

    qsizetype m_count;
    std::shared_ptr<std::optional<qsizetype>> m_chosen;
};

// Opens the sheet and waits: the index of the chosen order, or none.
QCoro::Task<std::optional<qsizetype>> chooseWaitingOrder(QWidget *context, QList<WaitingOrder> waiting,
                                                         QString currency);

} // namespace tandivo::pos
