/*
 * Builds the card of an open shift once, with empty value labels, and fills those labels from a
 * Shift each time show() is called. The constructor stacks three blocks in the card's column: who
 * opened the shift, a grid of figures made through figure(), and the expected cash with a note
 * below it. The card keeps no copy of the shift, so it displays what the last show() wrote and
 * blank values before the first.
 */
#include "features/shifts/shift_summary_card.h"

#include "core/format.h"
#include "services/shifts/shift.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace tandivo::shifts {

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

QString shiftMomentText(const QDateTime &moment)
{
    // The locale is fixed, so the month's name does not follow the system's language. A moment
    // that falls on 5 March at 14:07 local time reads "5 Mar, 14:07".
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(moment.toLocalTime(), QStringLiteral("d MMM, HH:mm"));
}

ShiftSummaryCard::ShiftSummaryCard(QWidget *parent) : ui::Card(parent, QStringLiteral("shiftSummary"))
{
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(icons::label(Glyph::lockOpen, 22, ui::color(ui::ColorRole::primary), this));
    m_user = ui::label(QString(), ui::TextRole::body, this, QStringLiteral("shiftUser"));
    ui::setEmphasis(m_user, true);
    // The stretch of 1 gives the name the spare width and pushes the opening time to the right
    // edge.
    head->addWidget(m_user, 1);
    m_since = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("shiftSince"));
    head->addWidget(m_since);
    column()->addLayout(head);
    column()->addWidget(divider(this));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    // The captions' column takes the spare width, so the values line up at the right edge whatever
    // their length.
    grid->setColumnStretch(0, 1);
    m_openingFloat = figure(grid, 0, tr("Opening float"), QStringLiteral("shiftOpeningFloat"));
    m_cashSales = figure(grid, 1, tr("Cash sales"), QStringLiteral("shiftCashSales"));
    m_cashPayments = figure(grid, 2, tr("Cash payments received"), QStringLiteral("shiftCashPayments"));
    m_paidIn = figure(grid, 3, tr("Paid in"), QStringLiteral("shiftPaidIn"));
    m_paidOut = figure(grid, 4, tr("Paid out / dropped"), QStringLiteral("shiftPaidOut"));
    column()->addLayout(grid);
    column()->addWidget(divider(this));

    auto *expected = new QHBoxLayout;
    QLabel *caption = ui::label(tr("Should be in the drawer"), ui::TextRole::body, this);
    ui::setEmphasis(caption, true);
    expected->addWidget(caption, 1);
    m_expected = ui::label(QString(), ui::TextRole::figure, this, QStringLiteral("shiftExpected"));
    expected->addWidget(m_expected);
    column()->addLayout(expected);
    m_nonCash = ui::wrappedLabel(QString(), ui::TextRole::helper, this, QStringLiteral("shiftNonCashNote"));
    column()->addWidget(m_nonCash);
}

// Adds one caption and value pair to the grid and returns the value's label, still empty, for
// show() to fill. The caption is not kept, as its text does not change. Each call needs a row of
// its own: two in one row would lie on top of each other.
QLabel *ShiftSummaryCard::figure(QGridLayout *grid, int row, const QString &label, const QString &name)
{
    grid->addWidget(ui::label(label, ui::TextRole::body, this), row, 0);
    QLabel *value = ui::label(QString(), ui::TextRole::body, this, name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, 1);
    return value;
}

// Hides the inherited show() without arguments for callers holding a ShiftSummaryCard. It sets
// texts and does not make the card visible.
void ShiftSummaryCard::show(const Shift &shift, const QString &currency)
{
    m_user->setText(shift.userName);
    // Without an opening time the label is emptied, so that no bare "since" remains and no earlier
    // shift's time stays behind.
    m_since->setText(shift.openedAt ? tr("since %1").arg(shiftMomentText(*shift.openedAt)) : QString());
    m_openingFloat->setText(format::money(currency, shift.openingFloat));
    m_cashSales->setText(format::money(currency, shift.cashSales));
    m_cashPayments->setText(format::money(currency, shift.cashPayments));
    m_paidIn->setText(format::money(currency, shift.paidIn));
    // The minus sign always, also before 0: it is taken from the drawer.
    m_paidOut->setText(QChar(0x2212) + format::money(currency, shift.paidOut));
    // Taken from the shift as it stands, not added up from the rows above.
    m_expected->setText(format::money(currency, shift.expected));
    // Sales and payments are added here: 30.00 of non-cash sales and 20.00 of non-cash payments
    // are shown as 50.00.
    m_nonCash->setText(tr("Card and mobile money (%1) are not in the drawer.")
                           .arg(format::money(currency, shift.nonCashSales + shift.nonCashPayments)));
}

} // namespace tandivo::shifts
