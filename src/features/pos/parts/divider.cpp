/*
 * Builds a plain one-line QFrame, which Qt deletes together with the parent passed in.
 */
#include "features/pos/parts/divider.h"

#include <QFrame>

namespace tandivo::pos {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace tandivo::pos
