#pragma once

// Reads a "/sync/pull" answer as it arrives, chunk by chunk, and hands on
// each element of its three lists as the JSON text it came in, with its
// "id"; only the element being read is held, whatever the answer's size.

#include "data/local/reference_store.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tandivo::sync {

class PullRowReader
{
public:
    using RowFn = std::function<void(db::ReferenceTable table, std::string_view id, std::string_view json)>;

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

private:
    class Handler;
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    bool m_started = false;
    size_t m_bomBytes = 0; // of a byte-order mark read so far; 3 once past it
};

} // namespace tandivo::sync
