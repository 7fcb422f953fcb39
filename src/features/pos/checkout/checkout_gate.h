#pragma once

// Whether a checkout is under way at this till, and whether its payment
// dialog is open. One long-lived object (the scope's), so that a till opened
// again while an earlier checkout finishes still knows: one press records
// one sale.

#include <QObject>

namespace tandivo::pos {

class CheckoutGate : public QObject
{
    Q_OBJECT
public:
    bool running() const { return m_running; }
    bool paying() const { return m_paying; }

    // False when a checkout already runs.
    bool enter();
    void leave();
    void setPaying(bool paying);

Q_SIGNALS:
    void changed();

private:
    bool m_running = false;
    bool m_paying = false;
};

} // namespace tandivo::pos
