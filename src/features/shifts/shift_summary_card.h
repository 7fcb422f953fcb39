#pragma once

// The open shift at a glance: who opened it and since when, the float, the
// cash taken in sales and payments, what was paid in and out, the cash that
// should be in the drawer, and the card and mobile money that is not in it.
// Every figure is the service's.

#include "shared/ui/card.h"

class QGridLayout;
class QLabel;

namespace tandivo {
struct Shift;
}

namespace tandivo::shifts {

class ShiftSummaryCard : public ui::Card
{
    Q_OBJECT
public:
    explicit ShiftSummaryCard(QWidget *parent = nullptr);

    void show(const Shift &shift, const QString &currency);

private:
    QLabel *figure(QGridLayout *grid, int row, const QString &label, const QString &name);

    QLabel *m_user;
    QLabel *m_since;
    QLabel *m_openingFloat;
    QLabel *m_cashSales;
    QLabel *m_cashPayments;
    QLabel *m_paidIn;
    QLabel *m_paidOut;
    QLabel *m_expected;
    QLabel *m_nonCash;
};

// "d MMM, HH:mm" in local time, English month names.
QString shiftMomentText(const QDateTime &moment);

} // namespace tandivo::shifts
