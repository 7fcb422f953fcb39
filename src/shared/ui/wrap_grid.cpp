/*
 * Lays child widgets out in rows and reports the height they need at a given width. columnsFor()
 * is the one rule for wrapping: place() uses it to position the widgets and heightForWidth() to
 * count rows, so the two agree. After a change to the list, place() runs first and
 * updateGeometry() then tells the parent layout.
 */
#include "shared/ui/wrap_grid.h"

#include <QResizeEvent>

#include <algorithm>

namespace tandivo::ui {

WrapGrid::WrapGrid(Measures measures, QWidget *parent) : QWidget(parent), m_measures(measures)
{
    // A layout asks for heightForWidth() only when the size policy carries this flag.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapGrid::addWidget(QWidget *widget)
{
    widget->setParent(this);
    if (m_measures.sizing == fixed)
        widget->setFixedSize(m_measures.width, m_measures.height);
    m_widgets.append(widget);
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
    place();
    updateGeometry();
}

int WrapGrid::columnsFor(int width) const
{
    const int step = m_measures.width + m_measures.gap;
    // Stretched: the fewest columns that keep each no wider than `width`.
    const int room = m_measures.sizing == fixed ? width + m_measures.gap : width + m_measures.gap + step - 1;
    // With width 200 and gap 12 the step is 212. At 500 stretched, 723 / 212 gives 3 columns of
    // 158; fixed, 512 / 212 gives 2.
    return std::max(1, room / step);
}

int WrapGrid::heightForWidth(int width) const
{
    if (m_widgets.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounds up: 7 widgets in 3 columns need 3 rows.
    const int rows = int((m_widgets.size() + columns - 1) / columns);
    return rows * m_measures.height + (rows - 1) * m_measures.gap;
}

QSize WrapGrid::sizeHint() const
{
    const int width = std::max(this->width(), m_measures.width);
    return {width, heightForWidth(width)};
}

QSize WrapGrid::minimumSizeHint() const
{
    const int narrowest = m_measures.sizing == fixed ? m_measures.width : m_measures.width / 2;
    return {narrowest, heightForWidth(width())};
}

void WrapGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
    // A new height alone does not change the wrapping, so the layout is asked again only for a new
    // width.
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

void WrapGrid::place()
{
    const int columns = columnsFor(width());
    const int tileWidth = m_measures.sizing == fixed
                              ? m_measures.width
                              : std::max(1, (width() - (columns - 1) * m_measures.gap) / columns);
    for (int i = 0; i < m_widgets.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_widgets[i]->setGeometry(column * (tileWidth + m_measures.gap),
                                  row * (m_measures.height + m_measures.gap), tileWidth, m_measures.height);
    }
    setMinimumHeight(heightForWidth(width()));
}

} // namespace tandivo::ui
