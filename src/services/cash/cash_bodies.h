#pragma once

// What the cash screens send: book, entry and category bodies with their
// keys in the service's order, the amount as the entry sheet reads it, and
// when the "today isn't written up" nudge asks.

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::cash {

// `name` and `purpose` trimmed (a blank purpose is null); the opening cash
// read as a decimal, 0 when empty or not a number.
json::bj::object bookBody(const QString &name, const QString &purpose, const QString &openingText);

// The amount typed in the entry sheet: plain decimal text (sign, point and
// exponent allowed; no grouping, no NaN or infinity), above 0 and at most
// json::largestNumber; none otherwise.
std::optional<double> entryAmount(const QString &typed);

// One entry as the sheet sends it.
struct EntryForm
{
    QString bookId;
    QString type; // "IN", "OUT" or "TRANSFER"
    double amount = 0;
    // The moment on the form; when none, `dateAsSent` goes back as it came.
    std::optional<QDateTime> date;
    json::bj::value dateAsSent;
    QString mode = QStringLiteral("cash");
    std::optional<QString> categoryId;
    std::optional<QString> subCategoryId;
    QString party;
    QString note;
    QString reference;
    std::optional<QString> transferBookId; // sent for a transfer only
    std::optional<QString> reason;         // sent for a correction only
};

// bookId, type, amount, date, mode, categoryId, subCategoryId, party, note,
// reference, then transferBookId for a transfer and reason for a
// correction. Categories are null for a transfer; blank texts are null.
json::bj::object entryBody(const EntryForm &form);

// A category made from the entry sheet: name, kind, parentId (when given), bookId.
json::bj::object sheetCategoryBody(const QString &name, const QString &kind,
                                   const std::optional<QString> &parentId, const QString &bookId);
// A category made or changed on the categories screen: name, kind, and
// parentId only when a new one is made under a parent.
json::bj::object categoryBody(const QString &name, const QString &kind, const std::optional<QString> &parentId);

// The nudge's check of the reminder answer at `now` (local): the day to ask
// entries "from" ("2026-03-05") when the reminder is on and its time has
// come, none when it is off or not yet due. FormatError for an answer that
// is no object or whose hour or minute is not a number.
std::optional<QString> nudgeFromDay(const json::bj::value &reminder, const QDateTime &now);

} // namespace tandivo::cash
