/*
 * Ties one save callback to two key routes of a page. A shortcut takes the platform's save keys,
 * and an event filter takes an Enter press that the focused field ignored and Qt then handed up to
 * the page. Both helpers are children of the page and end with it.
 */
#include "shared/ui/save_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tandivo::ui {

namespace {

// Sees the Enter presses that reach the page: those its fields let through.
class EnterSaves : public QObject
{
public:
    EnterSaves(QWidget *page, std::function<void()> save) : QObject(page), m_page(page), m_save(std::move(save))
    {
        setObjectName(QStringLiteral("enterSaves"));
        page->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_page || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The number pad's Enter arrives with KeypadModifier, so that one is dropped; Shift+Enter
        // and the like are still left alone.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || mods != Qt::NoModifier)
            return false;
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !m_page->isAncestorOf(focus) || qobject_cast<QAbstractButton *>(focus))
            return false;
        m_save();
        // True ends the press here, so that no parent, such as a dialog with a default button,
        // acts on it as well.
        return true;
    }

private:
    QWidget *m_page;
    std::function<void()> m_save;
};

} // namespace

void saveOnKeys(QWidget *page, std::function<void()> save)
{
    auto *shortcut = new QShortcut(QKeySequence::Save, page);
    shortcut->setObjectName(QStringLiteral("saveShortcut"));
    // Works only while the focus is inside this page, so other pages of the window can have the
    // same keys.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, save);
    new EnterSaves(page, std::move(save));
}

} // namespace tandivo::ui
