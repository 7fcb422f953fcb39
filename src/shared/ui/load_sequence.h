#pragma once

// Numbered loads: an answer that arrives after a newer load was started is
// stale and is dropped.
//
//     const int load = m_loads.next();
//     std::optional<QList<Sale>> sales = co_await ui::guarded(this, m_sales.search(query));
//     if (!sales || !m_loads.isCurrent(load))
//         co_return;                                 // failed, gone, or overtaken

namespace tandivo::ui {

class LoadSequence
{
public:
    // Starts a load; every earlier one is stale from now on.
    int next() { return ++m_last; }
    bool isCurrent(int load) const { return load == m_last; }
    // Makes every started load stale (the screen cleared what they would fill).
    void dropAll() { ++m_last; }

private:
    int m_last = 0;
};

} // namespace tandivo::ui
