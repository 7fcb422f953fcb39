#pragma once

// Opening a dialog that answers a value and waiting for it: the answer read
// from the dialog when it was accepted, none when it was rejected, closed
// or destroyed under the caller. The dialog is taken over and deleted later.
//
//     auto *dialog = new PaymentDialog(this, question);
//     std::function<PaymentAnswer(const PaymentDialog &)> answerOf = &PaymentDialog::answer;
//     std::optional<PaymentAnswer> answer = co_await ui::askDialog(dialog, std::move(answerOf));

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

} // namespace tandivo::ui
