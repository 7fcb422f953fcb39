#pragma once

// Where what a read held was let go, counted per thread: a whole shop's
// records, or the snapshot a maker shares texts with, take longer to free
// than a frame lasts, so a test checks none goes on the interface thread.

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>

namespace tandivo::test {

struct FreeTally
{
    std::atomic<int> onInterfaceThread = 0;
    std::atomic<int> elsewhere = 0;
};

struct Tallied
{
    std::shared_ptr<FreeTally> tally; // none once moved from
    ~Tallied()
    {
        if (!tally)
            return;
        ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? tally->onInterfaceThread
                                                                              : tally->elsewhere);
    }
    Tallied(std::shared_ptr<FreeTally> t) : tally(std::move(t)) {}
    Tallied(const Tallied &) = default;
    Tallied(Tallied &&) = default;
    Tallied &operator=(const Tallied &) = default;
    Tallied &operator=(Tallied &&) = default;
};

} // namespace tandivo::test
