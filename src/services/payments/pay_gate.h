#pragma once

#include <memory>

namespace tandivo::payments {

// One payment at a time on this till: a second press of a pay or share button
// while a payment is being started or awaited does nothing, so it cannot
// start a second intent. A shared object of the scope.
class PayGate
{
public:
    // Held by a running payment; the gate opens again when it goes.
    class Pass
    {
    public:
        explicit Pass(std::shared_ptr<bool> busy) : m_busy(std::move(busy)) {}
        ~Pass()
        {
            if (m_busy)
                *m_busy = false;
        }
        Pass(Pass &&) = default;
        Pass &operator=(Pass &&) = delete;
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;
        explicit operator bool() const { return m_busy != nullptr; }

    private:
        std::shared_ptr<bool> m_busy;
    };

    // A pass when no payment runs; an empty one otherwise.
    Pass enter()
    {
        if (*m_busy)
            return Pass(nullptr);
        *m_busy = true;
        return Pass(m_busy);
    }
    bool busy() const { return *m_busy; }

private:
    // Shared with the passes, which may outlive the gate at shutdown.
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};

} // namespace tandivo::payments
