#pragma once

// A task awaited to its end, whatever it did: its value, or how it failed.
// For the reads of one load awaited together (the first failure is the
// load's), and for a failure kept to show after a lifetime check:
//
//     QCoro::Task<Desk> desk = hotel.frontDesk();
//     QCoro::Task<QList<Room>> rooms = hotel.rooms();
//     Outcome<Desk> gotDesk = co_await outcomeOf(std::move(desk));
//     Outcome<QList<Room>> gotRooms = co_await outcomeOf(std::move(rooms));
//     if (!self) co_return;
//     if (const std::exception_ptr e = firstFailure(gotDesk, gotRooms)) { show(e); co_return; }
//
// A single task awaited from a widget goes through ui::guarded instead.
// failureOf does the same for a call that does not wait.

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace tandivo {

template <typename T> struct Outcome
{
    std::optional<T> value; // there when the task succeeded
    std::exception_ptr error;

    explicit operator bool() const { return !error; }
};

template <> struct Outcome<void>
{
    std::exception_ptr error;

    explicit operator bool() const { return !error; }
};

template <typename T> QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> task)
{
    Outcome<T> out;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else {
            T value = co_await std::move(task); // a plain statement: g++ 12 and co_await temporaries
            out.value.emplace(std::move(value));
        }
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

// A call that may throw, run at once: what it threw, or none.
template <typename Call> std::exception_ptr failureOf(Call &&call)
{
    try {
        std::forward<Call>(call)();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The failure of the first outcome that failed, in the order given; none
// when all succeeded.
template <typename... Outcomes> std::exception_ptr firstFailure(const Outcomes &...outcomes)
{
    std::exception_ptr first;
    ((first = first ? first : outcomes.error), ...);
    return first;
}

} // namespace tandivo
