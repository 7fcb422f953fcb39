/*
 * Redirects stray key presses through an event filter on the whole application. eventFilter()
 * first drops events that are not a fresh press for the till's window, gathers the rest into
 * TypeAnywhereInputs, and lets shouldTypeIntoSearch() decide. A key that qualifies moves the focus
 * to the search box, then is either sent there again for the wedge to judge or appended to the
 * text.
 */
#include "features/pos/catalogue/type_anywhere.h"

#include "shared/scanner_wedge.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tandivo::pos {

namespace {

bool isEditableText(const QWidget *w)
{
    // A read-only field can't use the key, so it does not keep it from the search box.
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return false;
}

} // namespace

bool shouldTypeIntoSearch(const TypeAnywhereInputs &in)
{
    if (!in.tillOnTop || in.searchFocused || in.textFieldFocused)
        return false;
    if (in.ctrl || in.alt || in.meta)
        return false;
    // Exactly one UTF-16 unit: keys without text and characters that need a surrogate pair are
    // left alone.
    if (!in.text || in.text->size() != 1)
        return false;
    // Leaves out control characters such as Tab (9), Enter (13), Escape (27) and Delete (127); a
    // space (32) passes.
    const char16_t u = in.text->front().unicode();
    return u > 31 && u != 127;
}

bool aTextFieldHasTheKeyboard(const QWidget *focus)
{
    // The focus can sit on a child of the control, so the parents are asked too.
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (isEditableText(w))
            return true;
    }
    return false;
}

TypeAnywhere::TypeAnywhere(QWidget *till, QLineEdit *search, OnTop onTop, QObject *parent)
    : QObject(parent), m_till(till), m_search(search), m_onTop(std::move(onTop))
{
    qApp->installEventFilter(this);
}

TypeAnywhere::~TypeAnywhere()
{
    qApp->removeEventFilter(this);
}

bool TypeAnywhere::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_till || !m_search || !watched->isWidgetType())
        return false;
    auto *to = static_cast<QWidget *>(watched);
    QWidget *window = m_till->window();
    if (to->window() != window)
        return false;
    // Only the first offer of the key: to the focused widget, or to the window without one.
    QWidget *focus = window->focusWidget();
    // Qt offers an ignored key to the parents in turn; without this test one press could be looked
    // at several times.
    if (to != (focus ? focus : window))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return false;
    if (m_wedge && m_wedge->takesKeysFor(to))
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers();
    TypeAnywhereInputs in;
    in.tillOnTop = m_onTop ? m_onTop() : true;
    in.searchFocused = focus == m_search;
    in.textFieldFocused = aTextFieldHasTheKeyboard(focus);
    in.ctrl = mods.testFlag(Qt::ControlModifier);
    in.alt = mods.testFlag(Qt::AltModifier);
    in.meta = mods.testFlag(Qt::MetaModifier);
    if (!key->text().isEmpty())
        in.text = key->text();
    if (!shouldTypeIntoSearch(in))
        return false;
    m_search->setFocus(Qt::OtherFocusReason);
    // The key must be added at the end, not replace a selection.
    m_search->deselect();
    m_search->setCursorPosition(int(m_search->text().size()));
    if (m_wedge && m_wedge->takesKeysFor(m_search)) {
        // The first key of a scan made while the focus was outside the
        // wedge: the wedge judges it with the rest of the burst, and hands
        // it to the search box if it was typed.
        QKeyEvent again(QEvent::KeyPress, key->key(), mods, key->text(), false, ushort(key->count()));
        // A new event does not carry the time of the original press by itself.
        again.setTimestamp(key->timestamp());
        // This passes the filter again, which lets it through because the wedge takes keys for the
        // search box.
        QCoreApplication::sendEvent(m_search, &again);
    } else {
        m_search->setText(m_search->text() + *in.text);
        m_search->setCursorPosition(int(m_search->text().size()));
    }
    key->accept();
    // Stops the key here, so that a space, say, does not also press the focused button.
    return true;
}

} // namespace tandivo::pos
