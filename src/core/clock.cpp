/*
 * Holds the single SystemClock that callers share by reference.
 */
#include "core/clock.h"

namespace tandivo {

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace tandivo
