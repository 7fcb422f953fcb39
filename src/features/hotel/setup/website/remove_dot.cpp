/*
 * Draws a small round button that takes its click from the mouse or the keyboard. The given name
 * serves as both accessible name and tooltip, since the cross is the only thing drawn.
 */
#include "features/hotel/setup/website/remove_dot.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace tandivo::hotel {

RemoveDot::RemoveDot(const QString &objectName, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void RemoveDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ground = ui::color(ui::ColorRole::snackBar);
    ground.setAlphaF(0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    // The 1 px inset leaves room for the focus ring below: its 2 px pen is centred on the same
    // outline and would be cut off at the widget's edge.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(ui::color(ui::ColorRole::primary), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    icons::paint(&p, QRectF(rect()), Glyph::close, 14, ui::color(ui::ColorRole::onPrimary));
}

void RemoveDot::keyPressEvent(QKeyEvent *event)
{
    // The base class already clicks on Space; this adds Return and Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tandivo::hotel
