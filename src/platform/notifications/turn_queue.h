#pragma once

// Asynchronous steps that must not interleave take turns: each waits until
// those that asked before it are done, in the order they asked.
//
//     auto queue = std::make_shared<TurnQueue>();
//     const TurnQueue::Turn turn = co_await TurnQueue::take(queue); // held to the end of the step

#include <QCoro/QCoroTask>

#include <QObject>

#include <memory>

namespace tandivo::platform {

class TurnQueue : public QObject
{
    Q_OBJECT
public:
    // Ends the turn it was given for when it goes.
    class Turn
    {
    public:
        explicit Turn(std::shared_ptr<TurnQueue> queue) : m_queue(std::move(queue)) {}
        Turn(Turn &&) noexcept = default;
        Turn &operator=(Turn &&other) noexcept
        {
            if (this != &other) {
                if (m_queue)
                    m_queue->pass();
                m_queue = std::move(other.m_queue);
            }
            return *this;
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn()
        {
            if (m_queue)
                m_queue->pass();
        }

    private:
        std::shared_ptr<TurnQueue> m_queue;
    };

    // The caller's turn, once every turn asked for before it has ended.
    static QCoro::Task<Turn> take(std::shared_ptr<TurnQueue> queue);

Q_SIGNALS:
    void passed();

private:
    void pass();

    quint64 m_given = 0;
    quint64 m_serving = 0;
};

} // namespace tandivo::platform
