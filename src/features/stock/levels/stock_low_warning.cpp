/*
 * Turns a warning notice into something that can be pressed: mouse release, Return, Enter and
 * Space all end in activated(), and what follows is up to the connected slot.
 */
#include "features/stock/levels/stock_low_warning.h"

#include "shared/icons.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

namespace tandivo::stock {

LowWarningCard::LowWarningCard(QWidget *parent)
    : ui::Notice(ui::Tone::warning, QStringLiteral("lowWarning"), parent)
{
    setGlyph(Glyph::warningAmber);
    setText(tr("Tap to review anything at or below its minimum level, or at or below zero"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    layout()->addWidget(icons::label(Glyph::chevronRight, 24, ui::toneColor(ui::Tone::warning), this));
}

void LowWarningCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the card does nothing, so a press can be called off by dragging away.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT activated();
}

void LowWarningCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        Q_EMIT activated();
    else
        ui::Notice::keyPressEvent(event);
}

} // namespace tandivo::stock
