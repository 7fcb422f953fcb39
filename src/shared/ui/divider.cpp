/*
 * Makes a flat horizontal QFrame, handed to the given parent, under the name the style sheet
 * selects.
 */
#include "shared/ui/divider.h"

#include <QFrame>

namespace tandivo::ui {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace tandivo::ui
