/*
 * Stacks widgets in one column on a card surface; adding a widget to the column makes the card its
 * parent and so its owner.
 */
#include "shared/ui/card.h"

#include "shared/ui/roles.h"

#include <QVBoxLayout>

namespace tandivo::ui {

Card::Card(QWidget *parent, const QString &objectName) : QFrame(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(objectName);
    setSurfaceRole(this, SurfaceRole::card);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(6);
}

void Card::add(QWidget *widget)
{
    m_column->addWidget(widget);
}

} // namespace tandivo::ui
