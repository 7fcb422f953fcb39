#pragma once

// The stand-in process grown to a shop for its benchmarks: --demo-scale
// 100000 and the 60,000 sales documents the end-to-end journey adds,
// signed in as the owner. Growing takes minutes: a store grown once is kept
// where TANDIVO_STANDIN_STORE names and taken as it is by the next run.
//
//     StandinShop shop;
//     const FetchTimes t = shop.fetch("/reports/analytics?from=...&to=...");

#include "standin_process.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace tandivo::bench {

struct FetchTimes
{
    double firstByteMs = 0;
    double wholeMs = 0;
    size_t bytes = 0;
    int status = 0;
};

class StandinShop
{
public:
    StandinShop();
    ~StandinShop();

    FetchTimes fetch(const std::string &pathAndQuery) const;
    // The stand-in's resident memory now, in MB.
    double residentMb() const;
    // "from=...&to=..." of the last `days` local days to today, as the reports ask.
    static std::string lastDays(int days);
    // The same as plain days ("from=2026-03-01&to=2026-03-30"), as the ledger asks.
    static std::string lastDaysPlain(int days);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<test::StandinProcess> m_process;
    std::string m_token;
};

// Fetches the path from a bare server that sends `bytes` bytes in the same
// chunks, from a child process; the whole time in ms.
class BareServer
{
public:
    explicit BareServer(size_t bytes);
    ~BareServer();
    double fetchMs() const;

private:
    int m_port = 0;
    int m_child = 0;
};

} // namespace tandivo::bench
