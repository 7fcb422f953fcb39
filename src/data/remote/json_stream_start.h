#pragma once

// Where a JSON answer read in chunks starts: past a byte-order mark, which
// may be split over chunks, and the white space before the value.
//
//     if (!m_start.skipTo(chunk))
//         return; // nothing of the value yet

#include "core/json.h"

#include <string_view>

namespace tandivo {

class JsonStreamStart
{
public:
    // Removes what comes before the value from the front of `chunk`; false
    // while nothing of the value has come. Throws json::FormatError for a
    // byte-order mark broken off.
    bool skipTo(std::string_view &chunk)
    {
        static constexpr std::string_view bom = "\xEF\xBB\xBF";
        while (m_bomBytes < bom.size() && !chunk.empty()) {
            if (chunk.front() != bom[m_bomBytes]) {
                if (m_bomBytes > 0)
                    throw json::FormatError("The server sent data that is not valid JSON.");
                m_bomBytes = bom.size();
                break;
            }
            ++m_bomBytes;
            chunk.remove_prefix(1);
        }
        if (!m_started) {
            const size_t first = chunk.find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos)
                return false;
            m_started = true;
            chunk.remove_prefix(first);
        }
        return true;
    }

    // A byte of the value came.
    bool started() const { return m_started; }

private:
    bool m_started = false;
    size_t m_bomBytes = 0; // of a byte-order mark read so far; 3 once past it
};

} // namespace tandivo
