#pragma once

// A dialog of a payment flow, opened with open() and awaited; deleted when
// the flow is done with it. Its end is none when it went away unfinished
// (its screen was closed under it).
//
//     DialogRun<MomoPromptDialog> prompt(new MomoPromptDialog(screen, ...));
//     const std::optional<int> result = co_await prompt.run();
//     if (result == QDialog::Accepted) use(prompt->intent());

#include "platform/finished_or_gone.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <optional>

namespace tandivo::payments {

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

} // namespace tandivo::payments
