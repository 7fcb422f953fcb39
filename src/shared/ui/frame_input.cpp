#include "shared/ui/frame_input.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QWidget>

namespace tandivo::ui {

namespace {

bool takesFocusNow(const QWidget *w, const QWidget *root)
{
    return w->isEnabled() && w->isVisibleTo(root) && (w->focusPolicy() & Qt::TabFocus);
}

bool isField(const QWidget *w)
{
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return true;
    // Buttons act; a scroll area only holds fields.
    return !qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QScrollArea *>(w);
}

bool isNumberInput(const QLineEdit *edit)
{
    // MoneyField and QuantityField set these hints too, as every field for an amount does.
    return edit->inputMethodHints() & (Qt::ImhFormattedNumbersOnly | Qt::ImhDigitsOnly);
}

} // namespace

QWidget *firstField(const QWidget *root)
{
    // The window's Tab chain, which also runs through widgets outside `root`.
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && takesFocusNow(w, root) && isField(w))
            return w;
    }
    return nullptr;
}

bool focusFirstField(QWidget *root)
{
    const QWidget *focused = root->window()->focusWidget();
    if (focused && root->isAncestorOf(focused) && isField(focused) && takesFocusNow(focused, root))
        return true;
    QWidget *field = firstField(root);
    if (!field)
        return false;
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

bool holdsTypedNumber(const QWidget *root)
{
    const QList<QLineEdit *> edits = root->findChildren<QLineEdit *>();
    for (const QLineEdit *edit : edits) {
        // isModified: typed or pasted, not set by the program.
        if (isNumberInput(edit) && edit->isModified() && !edit->text().trimmed().isEmpty() &&
            edit->isVisibleTo(root))
            return true;
    }
    return false;
}

Question discardQuestion()
{
    return {.title = ConfirmDialog::tr("Discard what you typed?"),
            .message = ConfirmDialog::tr("What you typed here is not saved and will be lost."),
            .confirmLabel = ConfirmDialog::tr("Discard"),
            .cancelLabel = ConfirmDialog::tr("Keep editing"),
            .destructive = true};
}

} // namespace tandivo::ui
