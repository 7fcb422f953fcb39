/*
 * Shows one cash book as a card: name and purpose, balance with an edit button, and a row of chips
 * for the totals. The card acts as one large button, where a left click or a confirming key emits
 * opened(), while the edit button has its own signal, editRequested(). The card only reports
 * these; acting on them is left to whoever connects.
 */
#include "features/cash/book_card.h"

#include "core/format.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::cash {

// One colour role serves the tint, the icon and the words. The label is named after the chip, so
// "chipIn" contains "chipInText".
QWidget *cashChip(Glyph glyph, const QString &text, ui::ColorRole colour, const QString &objectName,
                  QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(objectName);
    ui::setTint(chip, colour);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 10, 2);
    row->setSpacing(4);
    row->addWidget(icons::label(glyph, 14, ui::color(colour), chip));
    QLabel *words = ui::label(text, ui::TextRole::chip, chip, objectName + u"Text");
    ui::setTextColour(words, colour);
    row->addWidget(words);
    return chip;
}

BookCard::BookCard(const CashBook &book, const QString &businessCurrency, QWidget *parent) : QFrame(parent)
{
    const QString currency = bookCurrency(book, businessCurrency);
    setObjectName(QStringLiteral("bookCard"));
    ui::setSurfaceRole(this, ui::SurfaceRole::card);
    // Without a focus policy the card could not be reached by Tab and keyPressEvent() would get no
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    QLabel *name = ui::label(book.name, ui::TextRole::rowTitle, this, QStringLiteral("bookName"));
    ui::setEmphasis(name, true);
    names->addWidget(name);
    // A purpose that is missing or empty adds no line, so the name stands alone.
    if (book.purpose && !book.purpose->isEmpty())
        names->addWidget(ui::wrappedLabel(*book.purpose, ui::TextRole::caption, this, QStringLiteral("bookPurpose")));
    top->addLayout(names, 1);
    QLabel *balance = ui::label(format::signedMoney(currency, book.balance), ui::TextRole::amount, this,
                                QStringLiteral("bookBalance"));
    ui::setEmphasis(balance, true);
    // A balance of exactly zero counts as good and gets the success colour.
    ui::setTextColour(balance, book.balance >= 0 ? ui::ColorRole::success : ui::ColorRole::error);
    top->addWidget(balance);
    QPushButton *edit = ui::button(ui::ButtonRole::text, QStringLiteral("editBook"), QString(), this, Glyph::edit);
    edit->setToolTip(tr("Edit book"));
    // A book without an id is shown, but its edit button is disabled.
    edit->setEnabled(book.id.has_value());
    connect(edit, &QPushButton::clicked, this, &BookCard::editRequested);
    top->addWidget(edit);
    column->addLayout(top);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(cashChip(Glyph::callReceived, tr("In %1").arg(format::signedMoney(currency, book.totalIn)),
                              ui::ColorRole::success, QStringLiteral("chipIn"), this));
    chips->addWidget(cashChip(Glyph::callMade, tr("Out %1").arg(format::signedMoney(currency, book.totalOut)),
                              ui::ColorRole::error, QStringLiteral("chipOut"), this));
    // Left out when nothing was moved, whereas the In and Out chips appear even at zero.
    if (book.totalMoved > 0)
        chips->addWidget(cashChip(Glyph::swapHoriz, tr("Moved %1").arg(format::signedMoney(currency, book.totalMoved)),
                                  ui::ColorRole::info, QStringLiteral("chipMoved"), this));
    chips->addStretch(1);
    column->addLayout(chips);
}

void BookCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Testing the release position lets the user cancel by dragging off the card. The event is
    // still handed to the base class after the signal, so a slot that removes the card should use
    // deleteLater().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT opened();
    QFrame::mouseReleaseEvent(event);
}

void BookCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT opened();
        // The key is used up here and is not passed on to the base class or the parent.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tandivo::cash
