/*
 * Turns a click or a plain Enter on a list row into a call of the caller's function. Clicks come
 * through the view's signal, while Enter is caught by an event filter that the view owns, so both
 * routes end in the same callback.
 */
#include "features/hotel/row_choice.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace tandivo::hotel {

namespace {

class EnterChooses : public QObject
{
public:
    EnterChooses(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose)
        : QObject(view), m_view(view), m_choose(std::move(choose))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier) {
                const QModelIndex current = m_view->currentIndex();
                if (current.isValid())
                    m_choose(current);
                // The key is consumed even with no current row, so the view's own Enter handling
                // does not run as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    std::function<void(const QModelIndex &)> m_choose;
};

} // namespace

void onRowChosen(QAbstractItemView *view, QObject *context, std::function<void(const QModelIndex &)> choose,
                 std::function<bool()> buttonTookClick)
{
    QObject::connect(view, &QAbstractItemView::clicked, context,
                     [choose, buttonTookClick](const QModelIndex &index) {
                         // An empty function is a caller without painted buttons; calling it would
                         // throw, so it is tested first.
                         if (buttonTookClick && buttonTookClick())
                             return;
                         choose(index);
                     });
    onRowEntered(view, std::move(choose));
}

void onRowEntered(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose)
{
    // The view is the parent and deletes the filter; whatever the callback captured has to live as
    // long as the view.
    new EnterChooses(view, std::move(choose));
}

} // namespace tandivo::hotel
