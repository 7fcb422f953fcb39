#pragma once

// Asking the user a yes-or-no question and awaiting the answer. The dialog
// opens with open() (never exec()), is modal to its window, and ends false
// when closed, cancelled, or when `parent` goes away meanwhile.
//
//     const bool stop = co_await ui::confirm(this, {.title = tr("Stop this offer?"),
//                                                   .message = tr("It stops applying at the till."),
//                                                   .confirmLabel = tr("Stop offer"),
//                                                   .destructive = true});
//     if (!stop || !self) co_return;
//
// Tests answer it by finding the dialog ("confirmDialog") and clicking
// "confirmAccept" or "confirmCancel" (tests/support/confirm_answer.h).

#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

namespace tandivo::ui {

struct Question
{
    QString title;
    QString message;
    QString confirmLabel; // empty: "OK"
    QString cancelLabel;  // empty: "Cancel"
    // The confirming button in the error colour, and not the default one.
    bool destructive = false;
};

class ConfirmDialog : public DialogFrame
{
    Q_OBJECT
public:
    ConfirmDialog(QWidget *parent, const Question &question);
};

QCoro::Task<bool> confirm(QWidget *parent, Question question);

} // namespace tandivo::ui
