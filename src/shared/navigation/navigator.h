#pragma once

#include <QStackedWidget>

namespace tandivo {

// The one page stack of the main window. Pages are owned by the stack; a popped
// page is deleted once control returns to the event loop. Escape or Alt+Left
// that no widget of the page took leaves the page on top (as its back button
// does); dialogs and sheets that handle Escape keep it.
class Navigator : public QStackedWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);

    void push(QWidget *page);
    // Removes the top page; the last page is never removed. A page holding a
    // ui::LeaveGuard that wants to be asked (unsaved changes) is removed only
    // when its question is answered yes.
    void pop();
    // Replaces the top page (or pushes when empty).
    void replace(QWidget *page);
    // Removes every page above the first.
    void popToRoot();
    // Replaces the whole stack with one page.
    void resetTo(QWidget *page);

    QWidget *top() const { return currentWidget(); }
    int depth() const { return count(); }

    // The navigator that holds `w`, or nullptr.
    static Navigator *of(const QWidget *w);

Q_SIGNALS:
    void pageChanged(QWidget *page);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void removeTop();
};

} // namespace tandivo
