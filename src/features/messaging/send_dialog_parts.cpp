/*
 * Builds the fixed-height message field and shows a send's result in a snack bar, which is skipped
 * when the context is null.
 */
#include "features/messaging/send_dialog_parts.h"

#include "shared/empty_state.h"
#include "shared/snack_bar.h"

#include <QPlainTextEdit>

namespace tandivo::messaging {

QPlainTextEdit *messageEdit(int lines, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    const QMargins m = edit->contentsMargins();
    // Everything around the text counts for both top and bottom. With a line spacing of 17 and a
    // frame of 10, six lines give 102 + 10 + 16 = 128 pixels.
    const int frame =
        2 * edit->frameWidth() + int(2 * edit->document()->documentMargin()) + m.top() + m.bottom();
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + frame + 16);
    return edit;
}

void showSent(QWidget *context, const QString &text)
{
    // A send can outlive the caller's window, whose QPointer then gives null here.
    if (context)
        SnackBar::show(context, text);
}

void showSendError(QWidget *context, const QString &text)
{
    if (context)
        showErrorSnackBar(context, text);
}

} // namespace tandivo::messaging
