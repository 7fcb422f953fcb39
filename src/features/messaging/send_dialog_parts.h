#pragma once

// What the two send dialogs share: their multi-line field and where their
// messages show.

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace tandivo::messaging {

// A message field `lines` text lines high; Tab moves on instead of typing a tab.
QPlainTextEdit *messageEdit(int lines, QWidget *parent = nullptr);

// The snack bars of a send, in the caller's window (never the dialog's own).
void showSent(QWidget *context, const QString &text);
void showSendError(QWidget *context, const QString &text);

} // namespace tandivo::messaging
