#pragma once

// Reads a "/sync/pull" answer as it arrives, chunk by chunk, and hands on
// each element of its three lists as the JSON text it came in, with its
// "id"; only the element being read is held, whatever the answer's size.
//
// An element holding a text (a string or a key) over maxTextBytes is left
// out whole and listed in rejected(): cutting the text would keep a record
// that could be saved back cut. Beyond those bytes its texts are not held.

#include "data/local/reference_store.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace tandivo::sync {

// An element of the pull left out, by its list and id (an id over the
// limit is given by its start).
struct RejectedRow
{
    db::ReferenceTable table = db::ReferenceTable::Products;
    QString id;
    friend bool operator==(const RejectedRow &, const RejectedRow &) = default;
};

// What one pull did: the elements it left out and what it changed in the tables.
struct Pulled
{
    QList<RejectedRow> rejected;
    db::StagedChanges changes;
};

// The elements left out, said for the error report: "Left out of the
// pull, a text in each longer than 1 MB: product "p1", customer "c9"."
// (at most the first ten named, then how many more).
QString rejectedRowsText(const QList<RejectedRow> &rows);

class PullRowReader
{
public:
    using RowFn = std::function<void(db::ReferenceTable table, std::string_view id, std::string_view json)>;

    // The longest text an element may hold (1 MiB of UTF-8).
    static constexpr size_t maxTextBytes = size_t(1024) * 1024;

    PullRowReader();
    ~PullRowReader();
    PullRowReader(const PullRowReader &) = delete;
    PullRowReader &operator=(const PullRowReader &) = delete;

    // Reads the next chunk; `row` is told every element it completes. Throws
    // json::FormatError for text that is not JSON, a reply that is not an
    // object, a list that is not a list, an element that is not an object or
    // has no text "id".
    void write(std::string_view chunk, const RowFn &row);
    // The answer ended: throws json::FormatError when it is incomplete or a
    // list is missing.
    void finish();
    // The elements left out so far, in the answer's order.
    const QList<RejectedRow> &rejected() const;

private:
    class Handler;
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    bool m_started = false;
    size_t m_bomBytes = 0; // of a byte-order mark read so far; 3 once past it
};

} // namespace tandivo::sync
