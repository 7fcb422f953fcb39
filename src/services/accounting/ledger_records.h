#pragma once

// The general ledger of one account as "/accounting/reports/general-ledger"
// answers it: {"account": {"code", "name"}, "lines": [...], "balance"}. The
// lines are read on the parsing thread (readStreamedObject), each into the
// texts and figures its row shows; the service's running balance is kept as
// it came.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo::accounting {

struct LedgerHeader
{
    bool hasAccount = false; // "account" was an object
    QString code;
    QString name;
    double balance = 0; // the closing balance

    static LedgerHeader fromJson(const json::bj::object &members);
};

struct LedgerLine
{
    QString day;     // "dd/MM/yy"; empty when "date" names no day
    std::optional<qint64> dayNumber; // the day's Julian day, for sorting by date
    QString details; // "memo" (when not missing or null), else "reference", else empty
    double debit = 0;
    double credit = 0;
    double balance = 0;

    static LedgerLine fromJson(const json::bj::object &line);
};

} // namespace tandivo::accounting
