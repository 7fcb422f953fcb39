#include "features/messaging/send_dialog_parts.h"

#include "shared/empty_state.h"
#include "shared/snack_bar.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <algorithm>

namespace tandivo::messaging {

void fitSendDialog(QDialog *dialog, QWidget *context)
{
    const int windowWidth = context ? context->window()->width() : 520;
    // A floor, so that a very narrow window still leaves a usable dialog.
    dialog->setFixedWidth(std::max(240, std::min(windowWidth - 80, 440)));
}

QPlainTextEdit *messageEdit(int lines, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    const QMargins m = edit->contentsMargins();
    const int frame =
        2 * edit->frameWidth() + int(2 * edit->document()->documentMargin()) + m.top() + m.bottom();
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + frame + 16);
    return edit;
}

void showSent(QWidget *context, const QString &text)
{
    if (context)
        SnackBar::show(context, text);
}

void showSendError(QWidget *context, const QString &text)
{
    if (context)
        showErrorSnackBar(context, text);
}

} // namespace tandivo::messaging
