/*
 * Keeps two widgets in one box layout and turns its direction when a resize crosses the width
 * limit. They share the width equally.
 */
#include "features/settings/form_kit/two_up.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace tandivo::settings {

TwoUp::TwoUp(QWidget *first, QWidget *second, QWidget *parent)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(first, 1, Qt::AlignTop);
    m_layout->addWidget(second, 1, Qt::AlignTop);
}

bool TwoUp::isSideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void TwoUp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 560 is still side by side, 559 is stacked.
    const auto direction =
        event->size().width() >= sideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is left alone while the direction stays the same.
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
}

} // namespace tandivo::settings
