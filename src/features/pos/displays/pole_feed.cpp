/*
 * Turns each requested display state into a serial write through a one-slot mailbox. show() fills
 * the slot and starts writeAll() unless a writer is already running; writeAll() empties the slot
 * until it finds nothing waiting.
 */
#include "features/pos/displays/pole_feed.h"

#include "core/async.h"
#include "services/devices/pole_display.h"

namespace tandivo::pos {

struct PoleFeed::Queue
{
    // The outer optional says whether a state waits, the inner one whether it carries lines or
    // asks for a clear.
    std::optional<std::optional<PoleLines>> next; // set: a state waits
    bool writing = false;
};

namespace {

QCoro::Task<> writeAll(devices::Devices &devices, std::shared_ptr<PoleFeed::Queue> queue)
{
    while (queue->next) {
        const std::optional<PoleLines> lines = *queue->next;
        // Emptied before the await, so a state stored by show() during the write is still there at
        // the next loop test.
        queue->next.reset();
        if (lines) {
            QCoro::Task<> shown =
                devices::PoleDisplay::showLine(devices, lines->amount, lines->name, lines->total);
            co_await std::move(shown);
        } else {
            QCoro::Task<> cleared = devices::PoleDisplay::clear(devices);
            co_await std::move(cleared);
        }
    }
    queue->writing = false;
}

} // namespace

PoleFeed::PoleFeed(devices::Devices &devices) : m_devices(devices), m_queue(std::make_shared<Queue>()) {}

void PoleFeed::show(std::optional<PoleLines> lines)
{
    if (!devices::PoleDisplay::active(m_devices))
        return;
    m_queue->next = std::move(lines);
    if (m_queue->writing)
        return;
    m_queue->writing = true;
    startDetached(writeAll(m_devices, m_queue));
}

} // namespace tandivo::pos
