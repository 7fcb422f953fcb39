/*
 * Keeps a single column of widgets inside a scroll area and lets a subclass rebuild it: clear(),
 * then add() for each widget, then finish().
 */
#include "features/hotel/setup/section_list.h"

#include <QLayoutItem>
#include <QVBoxLayout>

namespace tandivo::hotel {

SectionList::SectionList(const QString &objectName, QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget(this)), m_column(new QVBoxLayout(m_content))
{
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and its height too when the rows are shorter than
    // it.
    setWidgetResizable(true);
    m_column->setContentsMargins(0, 4, 8, 16);
    m_column->setSpacing(6);
    setWidget(m_content);
}

void SectionList::clear()
{
    // takeAt() hands over the layout item but not its widget, so the two are freed separately. The
    // widget is hidden at once and deleted later, because clear() may run inside a click from one
    // of its own buttons. The stretch from finish() has no widget and only its item goes.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void SectionList::add(QWidget *widget, Qt::Alignment alignment)
{
    widget->setParent(m_content);
    m_column->addWidget(widget, 0, alignment);
    // setParent() hides a widget, so one added to a column already on screen needs showing.
    widget->show();
}

void SectionList::finish()
{
    // Takes up the spare height; without it the rows would spread over a tall viewport.
    m_column->addStretch(1);
}

} // namespace tandivo::hotel
