/*
 * Makes a flat horizontal line as a QFrame that belongs to the given parent, with a fixed object
 * name.
 */
#include "features/restaurant/parts/divider.h"

#include <QFrame>

namespace tandivo::restaurant {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace tandivo::restaurant
