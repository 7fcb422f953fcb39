#pragma once

// Opening a dialog and waiting for it, never with exec(). The wait also ends
// when the dialog is destroyed under the caller (its window closed).
//
// An answer read from the dialog when it was accepted; none when it was
// rejected, closed or destroyed. The dialog is taken over and deleted later:
//
//     auto *dialog = new PaymentDialog(this, question);
//     std::function<PaymentAnswer(const PaymentDialog &)> answerOf = &PaymentDialog::answer;
//     std::optional<PaymentAnswer> answer = co_await ui::askDialog(dialog, std::move(answerOf));
//
// Until it closes, whatever it did meanwhile (printed, copied ...):
//
//     co_await ui::showDialog(new ReceiptTextDialog(this, scope, text));
//
// Kept while a flow still reads it after its end; deleted with the run:
//
//     ui::DialogRun<MomoPromptDialog> prompt(new MomoPromptDialog(screen, ...));
//     const std::optional<int> result = co_await prompt.run();
//     if (result == QDialog::Accepted) use(prompt->intent());

#include "platform/finished_or_gone.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

namespace tandivo::ui {

template <typename T, typename D>
QCoro::Task<std::optional<T>> askDialog(D *dialog, std::function<T(const D &)> answerOf)
{
    QPointer<D> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    std::optional<T> answer;
    if (guard) {
        if (result && *result == QDialog::Accepted)
            answer = answerOf(*guard);
        guard->deleteLater();
    }
    co_return answer;
}

// The dialog's result, none when it was destroyed first; the dialog is deleted afterwards.
QCoro::Task<std::optional<int>> showDialog(QDialog *dialog);

template <class D> class DialogRun
{
public:
    explicit DialogRun(D *dialog) : m_dialog(dialog) {}
    ~DialogRun()
    {
        if (m_dialog)
            m_dialog->deleteLater();
    }
    DialogRun(const DialogRun &) = delete;
    DialogRun &operator=(const DialogRun &) = delete;

    // Opens the dialog; its result, none when it went away unfinished.
    QCoro::Task<std::optional<int>> run()
    {
        QCoro::Task<std::optional<int>> ended = platform::finishedOrGone(m_dialog.data());
        m_dialog->open();
        co_return co_await std::move(ended);
    }

    D *operator->() const { return m_dialog; }
    D *get() const { return m_dialog; }

private:
    QPointer<D> m_dialog;
};

} // namespace tandivo::ui
