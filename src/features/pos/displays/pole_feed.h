#pragma once

// Feeds the customer pole display from the till. Writes run on the serial
// ports' thread one at a time; while one runs, a newer state replaces the one
// waiting, so a display that takes nothing (up to a second per write) never
// builds a queue, and the last state asked for is the last one written.

#include "features/pos/displays/customer_display.h"

#include <memory>
#include <optional>

namespace tandivo::devices {
class Devices;
}

namespace tandivo::pos {

class PoleFeed
{
public:
    // `devices` must outlive the writes: the scope's.
    explicit PoleFeed(devices::Devices &devices);

    // Shows the lines, or clears the display for none. Nothing at all is
    // written while the profile has the display off or names no port.
    void show(std::optional<PoleLines> lines);

    struct Queue;

private:
    devices::Devices &m_devices;
    // Shared with the running writer, which outlives the till when it closes mid-write.
    std::shared_ptr<Queue> m_queue;
};

} // namespace tandivo::pos
