/*
 * Splits the mouse and keyboard input of a list between its rows and the small button at each
 * row's end. A left press on a button is kept from the base class, so it does not also count as a
 * click on the row; the matching release then decides whether the button was clicked. Other
 * presses take the normal QListView path and come back through its clicked signal.
 */
#include "features/pos/sheets/row_button_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tandivo::pos {

namespace {

constexpr int buttonSize = 28;

} // namespace

RowButtonView::RowButtonView(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view may measure one row and use that size for all, so the delegate has to give every
    // row the same height.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowChosen(index.row());
    });
}

QRect RowButtonView::buttonRect(const QRect &row)
{
    // QRect::right() is the last pixel inside. A row 400 wide and 64 high at the origin has its
    // button at x = 399 - 28 - 4 = 367 and y = 18.
    return QRect(row.right() - buttonSize - 4, row.top() + (row.height() - buttonSize) / 2, buttonSize,
                 buttonSize);
}

int RowButtonView::buttonRowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !buttonRect(visualRect(index)).contains(pos))
        return -1;
    return index.row();
}

void RowButtonView::mousePressEvent(QMouseEvent *event)
{
    m_pressedButton = event->button() == Qt::LeftButton ? buttonRowAt(event->position().toPoint()) : -1;
    if (m_pressedButton >= 0) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void RowButtonView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedButton >= 0) {
        const int row = m_pressedButton;
        m_pressedButton = -1;
        event->accept();
        // Sliding off the button, or onto another row's, before letting go cancels the press.
        if (buttonRowAt(event->position().toPoint()) == row)
            Q_EMIT buttonClicked(row);
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void RowButtonView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click on a button is one more press of it.
    if (buttonRowAt(event->position().toPoint()) >= 0) {
        // Qt sends the second press as a double click event, so it is passed on by hand to set
        // m_pressedButton for the release that follows.
        mousePressEvent(event);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void RowButtonView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // Without a current row these keys have nothing to act on and go to the base class, as the
    // arrow keys do.
    if (current.isValid()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Q_EMIT rowChosen(current.row());
            event->accept();
            return;
        case Qt::Key_Delete:
            Q_EMIT buttonClicked(current.row());
            event->accept();
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

} // namespace tandivo::pos
