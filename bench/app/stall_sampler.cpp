/*
 * Samples the stack of one thread from another by means of a signal. The constructor notes the
 * calling thread, installs the handler and starts the watcher; turned() renews a time stamp, and
 * while that stamp is too old watch() signals the thread, whose handler writes its own stack into
 * a buffer. startStep() empties the buffer and report() names and counts what it holds. Buffer,
 * count and thread are file-wide, so they are shared by all samplers.
 */
#include "stall_sampler.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace tandivo::test {

namespace {

// A fixed buffer, so that the handler need not allocate. At a sample about every 5 ms it covers
// some 20 s of gaps in a step; later samples are dropped.
constexpr int kMostSamples = 4096;
constexpr int kDepth = 40;
// The handler's own frame and the signal trampoline.
constexpr int kSkippedFrames = 2;
constexpr int kShownFrames = 16;
constexpr int kShownStacks = 3;
constexpr int kShownOwn = 12;

struct Sample
{
    // Frames at or past this depth are not part of the sample.
    int depth;
    void *frames[kDepth];
};

Sample g_samples[kMostSamples];
// Counts claimed slots, also those past the end of the buffer, so readers have to clamp it.
std::atomic<int> g_taken{0};
pthread_t g_interfaceThread;

int signalNumber()
{
    // SIGRTMIN is a run-time value in glibc, so this cannot be a constant.
    return SIGRTMIN + 5;
}

void takeSample(int)
{
    const int slot = g_taken.fetch_add(1);
    if (slot >= kMostSamples)
        return;
    g_samples[slot].depth = backtrace(g_samples[slot].frames, kDepth);
}

long long nowNs()
{
    // A steady clock, so that setting the system time cannot look like a gap.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string frameName(void *address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0)
        return "?";
    if (info.dli_sname) {
        int status = 0;
        char *demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        // Names that are not mangled C++, such as plain C functions, fail to demangle and are kept
        // as they are.
        std::string name = status == 0 && demangled ? demangled : info.dli_sname;
        std::free(demangled);
        if (name.size() > 150)
            name = name.substr(0, 150) + "...";
        return name;
    }
    std::string module = info.dli_fname ? info.dli_fname : "?";
    // With no slash the search gives npos, and npos + 1 is 0, which keeps the whole name.
    // "/usr/lib/libx.so" becomes "libx.so", followed by the offset from its load address.
    module = module.substr(module.find_last_of('/') + 1);
    char offset[32];
    std::snprintf(
        offset, sizeof offset, "+0x%lx",
        static_cast<unsigned long>(static_cast<char *>(address) - static_cast<char *>(info.dli_fbase)));
    return module + offset;
}

} // namespace

StallSampler::StallSampler(double gapMs) : m_gapNs(static_cast<long long>(gapMs * 1e6))
{
    // The thread that makes the sampler is the one watched.
    g_interfaceThread = pthread_self();
    // The unwinder loads on its first use: not inside a signal.
    void *warm[4];
    backtrace(warm, 4);
    struct sigaction action = {};
    action.sa_handler = takeSample;
    // System calls that can be restarted resume after a sample instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber(), &action, nullptr);
    // Set before the watcher starts, which would otherwise measure a gap from zero.
    m_lastTurnNs = nowNs();
    m_watcher = std::thread([this] { watch(); });
}

StallSampler::~StallSampler()
{
    m_stop = true;
    // Waits for the watcher's current turn, about one 5 ms sleep.
    m_watcher.join();
}

void StallSampler::turned()
{
    m_lastTurnNs = nowNs();
}

void StallSampler::startStep()
{
    g_taken = 0;
}

void StallSampler::watch()
{
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Signals again at each look while the gap lasts: with a 25 ms limit, a 60 ms gap gives
        // about seven samples.
        if (nowNs() - m_lastTurnNs > m_gapNs)
            pthread_kill(g_interfaceThread, signalNumber());
    }
}

void StallSampler::report(const std::string &step) const
{
    const int taken = std::min(g_taken.load(), kMostSamples);
    // Keyed by names, not addresses, so samples at different points of the same functions fall
    // together.
    std::map<std::vector<std::string>, int> stacks;
    // The application's own functions, each counted once a sample that holds it.
    std::map<std::string, int> own;
    for (int i = 0; i < taken; ++i) {
        std::vector<std::string> names;
        std::vector<std::string> seen;
        for (int f = kSkippedFrames; f < g_samples[i].depth; ++f) {
            std::string name = frameName(g_samples[i].frames[f]);
            // Searched through the full depth, beyond the frames kept for display; `seen` keeps a
            // recursive function from counting twice in one sample.
            if (name.find("tandivo::") != std::string::npos &&
                std::find(seen.begin(), seen.end(), name) == seen.end()) {
                ++own[name];
                seen.push_back(name);
            }
            // Stacks that differ only below the frames kept here are counted as one.
            if (int(names.size()) < kShownFrames)
                names.push_back(std::move(name));
        }
        ++stacks[names];
    }
    std::vector<std::pair<int, const std::vector<std::string> *>> order;
    // Points at the map's keys, which stay in place as the map no longer changes.
    for (const auto &[names, count] : stacks)
        order.emplace_back(count, &names);
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("cause %s: %d samples in gaps\n", step.c_str(), taken);
    std::vector<std::pair<int, std::string>> ownOrder;
    for (const auto &[name, count] : own)
        ownOrder.emplace_back(count, name);
    std::sort(ownOrder.begin(), ownOrder.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = 0; i < int(ownOrder.size()) && i < kShownOwn; ++i)
        std::printf("cause %s own %dx %s\n", step.c_str(), ownOrder[i].first, ownOrder[i].second.c_str());
    for (int i = 0; i < int(order.size()) && i < kShownStacks; ++i) {
        std::printf("cause %s %dx\n", step.c_str(), order[i].first);
        for (const std::string &name : *order[i].second)
            std::printf("    %s\n", name.c_str());
    }
    std::fflush(stdout);
}

} // namespace tandivo::test
