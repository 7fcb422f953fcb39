/*
 * Keeps the pages as a stack in which index 0 is the root and the last index is the top. Keys and
 * callers go through pop(), which may wait for a leave guard, while replace(), popToRoot() and
 * resetTo() remove pages without asking one. Pages taken off go through letGo(), and pageChanged
 * follows once the new page is current.
 */
#include "shared/navigation/navigator.h"

#include "core/heap_reuse.h"

#include "shared/ui/leave_guard.h"

#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

namespace tandivo {

namespace {

// A screen left: deleted once its events are done, and the heap its lists
// held handed back to the system after.
void letGo(QWidget *page)
{
    QObject::connect(page, &QObject::destroyed, [] { returnFreedHeapSoon(); });
    // removeWidget() only takes the page out of the stack, so it must be deleted here; waiting for
    // the event loop lets a page be removed from within its own handler.
    page->deleteLater();
}

} // namespace

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    // A shortcut, as buttons take arrow keys for moving the focus.
    auto *back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] {
        if (count() > 1)
            pop();
    });
}

void Navigator::push(QWidget *page)
{
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus();
    Q_EMIT pageChanged(page);
}

void Navigator::pop()
{
    if (count() <= 1)
        return;
    QPointer<QWidget> page = currentWidget();
    // The answer may come after the navigator or page is gone or another page is on top, so all
    // three are checked before removal.
    const bool asked = ui::LeaveGuard::holdsBack(page, [self = QPointer<Navigator>(this), page] {
        if (self && page && self->currentWidget() == page)
            self->removeTop();
    });
    if (!asked)
        removeTop();
}

void Navigator::removeTop()
{
    if (count() <= 1)
        return;
    QWidget *page = currentWidget();
    removeWidget(page);
    letGo(page);
    setCurrentIndex(count() - 1);
    // The keys go on working on the page now shown.
    currentWidget()->setFocus();
    Q_EMIT pageChanged(currentWidget());
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    // On the last page Escape is left to the base class, as there is nothing to go back to.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && count() > 1) {
        pop();
        event->accept();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

void Navigator::replace(QWidget *page)
{
    QWidget *old = currentWidget();
    // The new page goes in before the old one leaves, so the stack is never empty in between.
    addWidget(page);
    setCurrentWidget(page);
    if (old) {
        removeWidget(old);
        letGo(old);
    }
    Q_EMIT pageChanged(page);
}

void Navigator::popToRoot()
{
    while (count() > 1) {
        QWidget *page = widget(count() - 1);
        removeWidget(page);
        letGo(page);
    }
    setCurrentIndex(0);
    Q_EMIT pageChanged(currentWidget());
}

void Navigator::resetTo(QWidget *page)
{
    // The page passed in must not be on the stack already, or it would be let go here too.
    while (count() > 0) {
        QWidget *old = widget(0);
        removeWidget(old);
        letGo(old);
    }
    push(page);
}

Navigator *Navigator::of(const QWidget *w)
{
    // The search starts at the parent, so a navigator passed in finds an outer one, not itself.
    for (QObject *p = w ? w->parent() : nullptr; p; p = p->parent()) {
        if (auto *n = qobject_cast<Navigator *>(p))
            return n;
    }
    return nullptr;
}

} // namespace tandivo
