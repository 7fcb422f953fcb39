/*
 * Lays its widgets out by hand in equal tiles, without a Qt layout. The column count follows from
 * the width, and both the placing and the reported height are derived from it, so they agree.
 * Adding a widget or resizing places the tiles again, and updateGeometry tells the parent layout
 * to ask for the new height.
 */
#include "features/hotel/wrap_grid.h"

#include <QResizeEvent>

#include <algorithm>

namespace tandivo::hotel {

WrapGrid::WrapGrid(Measures measures, QWidget *parent) : QWidget(parent), m_measures(measures)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapGrid::addWidget(QWidget *widget)
{
    widget->setParent(this);
    m_widgets.append(widget);
    // setParent hides a widget, so it has to be shown again.
    widget->show();
    place();
    updateGeometry();
}

void WrapGrid::clear()
{
    // Later: the click that led here may come from one of them.
    for (QWidget *w : std::exchange(m_widgets, {})) {
        w->hide();
        w->deleteLater();
    }
    updateGeometry();
}

int WrapGrid::columnsFor(int width) const
{
    const int step = m_measures.maxWidth + m_measures.gap;
    // Rounds up, so tiles shrink rather than exceed maxWidth. With maxWidth 200 and gap 10, a
    // width of 410 gives 2 columns of 200, and 500 gives 3 columns of 160.
    return std::max(1, (width + m_measures.gap + step - 1) / step);
}

int WrapGrid::heightForWidth(int width) const
{
    if (m_widgets.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_widgets.size() + columns - 1) / columns);
    return rows * m_measures.height + (rows - 1) * m_measures.gap;
}

QSize WrapGrid::sizeHint() const
{
    const int width = std::max(this->width(), m_measures.maxWidth);
    return {width, heightForWidth(width)};
}

QSize WrapGrid::minimumSizeHint() const
{
    return {m_measures.maxWidth / 2, heightForWidth(width())};
}

void WrapGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
    // Only a change of width can alter the height needed.
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

void WrapGrid::place()
{
    const int columns = columnsFor(width());
    const int tileWidth = std::max(1, (width() - (columns - 1) * m_measures.gap) / columns);
    for (int i = 0; i < m_widgets.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_widgets[i]->setGeometry(column * (tileWidth + m_measures.gap), row * (m_measures.height + m_measures.gap),
                                  tileWidth, m_measures.height);
    }
    setMinimumHeight(heightForWidth(width()));
}

} // namespace tandivo::hotel
