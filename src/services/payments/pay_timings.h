#pragma once

#include <chrono>

namespace tandivo::payments {

// How often the waiting dialogs ask how a payment stands. A shared object of
// the scope: tests provide short ones before the first payment.
struct PayTimings
{
    std::chrono::milliseconds hubtelPoll{3000};
    std::chrono::milliseconds expresspayPoll{4000};
};

} // namespace tandivo::payments
