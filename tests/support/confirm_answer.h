#pragma once

// Answers the confirm dialog (ui::confirm) that is open in the window of
// `context`, as a user would: clicks "confirmAccept" or "confirmCancel".
// Header only; tests that include it link tandivo_shared.
//
//     QTRY_VERIFY(test::openConfirm(&window));      // QTRY_ checks its condition twice:
//     QVERIFY(test::answerConfirm(&window, false));  // answer outside it

#include <QDialog>
#include <QPushButton>
#include <QWidget>

namespace tandivo::test {

// The open confirm dialog of the window, or nullptr.
inline QDialog *openConfirm(const QWidget *context)
{
    for (QDialog *d : context->window()->findChildren<QDialog *>(QStringLiteral("confirmDialog"))) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

// False when no confirm dialog is open there.
inline bool answerConfirm(const QWidget *context, bool yes)
{
    QDialog *dialog = openConfirm(context);
    if (!dialog)
        return false;
    auto *button = dialog->findChild<QPushButton *>(yes ? QStringLiteral("confirmAccept")
                                                        : QStringLiteral("confirmCancel"));
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace tandivo::test
