/*
 * Builds the sheet for one order from top to bottom in its constructor: heading, customer, period,
 * lines, total, deposit, and last the moves that fit the status. The order is read only while
 * building, so the sheet does not follow later changes to it. A pressed move is stored in m_chosen
 * and the sheet accepts; closing it any other way leaves m_chosen empty.
 */
#include "features/rentals/list/rental_order_sheet.h"

#include "features/rentals/list/rental_look.h"

#include "core/format.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::rentals {

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// The left label takes the spare width and the right one keeps its own, so amounts line up along
// the right edge.
QWidget *sideBySide(QWidget *parent, QLabel *left, QLabel *right)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, 1);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(right);
    return row;
}

} // namespace

RentalOrderSheet::RentalOrderSheet(QWidget *context, const RentalOrder &order, const QString &currency)
    : BottomSheet(context)
{
    setObjectName(QStringLiteral("rentalOrderSheet"));
    QVBoxLayout *content = contentLayout();
    addDragHandle();
    content->addWidget(ui::label(order.orderNo, ui::TextRole::title, this, QStringLiteral("sheetOrderNo")));
    QLabel *customer = ui::label(customerText(order), ui::TextRole::body, this, QStringLiteral("sheetCustomer"));
    ui::setTextColour(customer, ui::ColorRole::mutedText);
    content->addWidget(customer);
    content->addWidget(ui::label(sheetPeriod(order), ui::TextRole::body, this, QStringLiteral("sheetPeriod")));
    content->addWidget(divider(this));
    // Numbers the object names of each line's labels from zero: sheetLine0 goes with
    // sheetLineTotal0.
    int n = 0;
    for (const RentalOrderLine &line : order.lines) {
        // The d after %3 is a plain letter for days: 2 of "Tent" over 3 days reads "2 × Tent
        // (3d)". All values go into one arg() call, so a description that itself contains "%3" is
        // left as it is.
        const QString text = tr("%1 × %2  (%3d)").arg(line.quantity, line.description, line.days);
        QLabel *left = ui::label(text, ui::TextRole::body, this, QStringLiteral("sheetLine%1").arg(n));
        QLabel *right = ui::label(format::money(currency, line.lineTotal), ui::TextRole::body, this,
                                  QStringLiteral("sheetLineTotal%1").arg(n));
        content->addWidget(sideBySide(this, left, right));
        ++n;
    }
    content->addWidget(divider(this));
    QLabel *totalCaption = ui::label(tr("Total"), ui::TextRole::body, this);
    ui::setEmphasis(totalCaption, true);
    QLabel *total = ui::label(format::money(currency, order.total), ui::TextRole::amount, this,
                              QStringLiteral("sheetTotal"));
    content->addWidget(sideBySide(this, totalCaption, total));
    if (order.deposit > 0) {
        QLabel *deposit = ui::label(tr("Deposit held: %1").arg(format::money(currency, order.deposit)),
                                    ui::TextRole::caption, this, QStringLiteral("sheetDeposit"));
        ui::setTextColour(deposit, ui::ColorRole::mutedText);
        content->addWidget(deposit);
    }

    auto *moves = new QHBoxLayout;
    moves->setSpacing(12);
    // A status outside these four gets neither a button nor an end text, so no move can be sent
    // for it from here.
    if (order.status == rental_status::reserved) {
        addMove(moves, RentalMove::pickUp);
        addMove(moves, RentalMove::cancel);
    } else if (order.status == rental_status::out) {
        addMove(moves, RentalMove::giveBack);
        addMove(moves, RentalMove::cancel);
    } else if (order.status == rental_status::returned || order.status == rental_status::cancelled) {
        // Passes false for overdue so that the text names how the order ended, "Returned" or
        // "Cancelled", and not "OVERDUE".
        QLabel *ended = ui::label(statusLook(order.status, false).label, ui::TextRole::body, this,
                                  QStringLiteral("sheetEnded"));
        ui::setTextColour(ended, ui::ColorRole::mutedText);
        ended->setAlignment(Qt::AlignCenter);
        moves->addWidget(ended, 1);
    }
    content->addLayout(moves);
}

void RentalOrderSheet::addMove(QLayout *row, RentalMove move)
{
    QPushButton *button = nullptr;
    switch (move) {
    case RentalMove::pickUp:
        button = ui::button(ui::ButtonRole::filled, QStringLiteral("pickUp"), tr("Pick up"), this, Glyph::fileUpload);
        break;
    case RentalMove::giveBack:
        button = ui::button(ui::ButtonRole::filled, QStringLiteral("giveBack"), tr("Return"), this, Glyph::moveToInbox);
        break;
    case RentalMove::cancel:
        button = ui::button(ui::ButtonRole::outlined, QStringLiteral("cancelRental"), tr("Cancel"), this);
        ui::setTone(button, ui::Tone::error);
        break;
    }
    // The move is stored before accept(), because the screen reads chosen() as soon as the sheet
    // reports that it has finished.
    connect(button, &QPushButton::clicked, this, [this, move] {
        m_chosen = move;
        accept();
    });
    row->addWidget(button);
}

} // namespace tandivo::rentals
