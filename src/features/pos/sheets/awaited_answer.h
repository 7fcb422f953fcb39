#pragma once

// Opening a dialog or a bottom sheet of the till and waiting for what it
// wrote into an answer it shares (a sheet deletes itself, so the answer
// cannot be read from it; a dialog that keeps its own answer goes through
// ui::askDialog). The wait also ends when the window is destroyed unfinished (its
// page went away); a dialog is deleted once the wait is over, a sheet
// deletes itself.
//
//     auto chosen = std::make_shared<std::optional<DiningTable>>();
//     QCoro::Task<std::optional<DiningTable>> asked =
//         awaitAnswer(new TablePickerDialog(tiles, chosen, till), chosen);
//     const std::optional<DiningTable> table = co_await std::move(asked);

#include "platform/finished_or_gone.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>
#include <type_traits>

namespace tandivo::pos {

namespace detail {

// Accepted for QDialog and BottomSheet alike.
inline constexpr int accepted = 1;

template <typename W> void dropAfterWait(const QPointer<W> &window)
{
    if constexpr (std::is_base_of_v<QDialog, W>) {
        if (window)
            window->deleteLater();
    }
}

} // namespace detail

// What the window wrote into `answer`, when it was accepted; none when it
// was rejected or went away.
template <typename W, typename T>
QCoro::Task<std::optional<T>> awaitAnswer(W *window, std::shared_ptr<std::optional<T>> answer)
{
    QPointer<W> guard(window);
    QCoro::Task<std::optional<int>> ended = platform::finishedOrGone(window);
    window->open();
    const std::optional<int> result = co_await std::move(ended);
    detail::dropAfterWait(guard);
    if (result != detail::accepted)
        co_return std::nullopt;
    co_return *answer;
}

} // namespace tandivo::pos
