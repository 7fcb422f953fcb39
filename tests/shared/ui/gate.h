#pragma once

// A task the test ends when it wants: with a value, with a failure, or never.

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QObject>

#include <exception>

namespace tandivo::test {

class Gate : public QObject
{
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
    void fail(std::exception_ptr error)
    {
        m_error = error;
        Q_EMIT opened();
    }
    std::exception_ptr error() const { return m_error; }

Q_SIGNALS:
    void opened();

private:
    std::exception_ptr m_error;
};

template <typename T> QCoro::Task<T> after(Gate *gate, T value)
{
    co_await qCoro(gate, &Gate::opened);
    if (gate->error())
        std::rethrow_exception(gate->error());
    co_return value;
}

inline QCoro::Task<> after(Gate *gate)
{
    co_await qCoro(gate, &Gate::opened);
    if (gate->error())
        std::rethrow_exception(gate->error());
}

} // namespace tandivo::test
