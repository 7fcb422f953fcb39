/*
 * Flips two flags and emits changed() after an update; enter() refuses while one checkout runs,
 * and leave() also resets paying, so no stale payment state remains.
 */
#include "features/pos/checkout/checkout_gate.h"

namespace tandivo::pos {

bool CheckoutGate::enter()
{
    if (m_running)
        return false;
    m_running = true;
    Q_EMIT changed();
    return true;
}

void CheckoutGate::leave()
{
    m_running = false;
    m_paying = false;
    Q_EMIT changed();
}

void CheckoutGate::setPaying(bool paying)
{
    if (m_paying == paying)
        return;
    m_paying = paying;
    Q_EMIT changed();
}

} // namespace tandivo::pos
