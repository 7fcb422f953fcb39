#pragma once

// A JSON answer read in chunks with a boost::json::basic_parser: past a
// byte-order mark (which may be split over chunks) and the white space
// before the value, each chunk is handed to the parser up to the value's end.
//
//     m_chunks.feed(m_parser, chunk);  // each chunk as it comes
//     m_chunks.end(m_parser);          // once the answer has ended

#include "core/json.h"

#include <string_view>

namespace tandivo {

class JsonChunks
{
public:
    // Throws json::FormatError for text that does not read, a byte-order
    // mark broken off, or anything but white space after the value.
    template <typename Parser> void feed(Parser &parser, std::string_view chunk)
    {
        if (!skipTo(chunk))
            return;
        while (!chunk.empty() && !parser.done()) {
            boost::json::error_code ec;
            const size_t used = parser.write_some(true, chunk.data(), chunk.size(), ec);
            if (ec)
                throw json::FormatError("The server sent data that is not valid JSON.");
            chunk.remove_prefix(used);
        }
        if (chunk.find_first_not_of(" \t\r\n") != std::string_view::npos)
            throw json::FormatError("The server sent data that is not valid JSON.");
    }

    // Throws json::FormatError when a value began and did not end. An answer
    // with no value at all passes: started() tells it.
    template <typename Parser> void end(Parser &parser)
    {
        if (!m_started)
            return;
        boost::json::error_code ec;
        if (!parser.done())
            parser.write_some(false, nullptr, 0, ec);
        if (ec || !parser.done())
            throw json::FormatError("The server sent data that is not valid JSON.");
    }

    // A byte of the value came.
    bool started() const { return m_started; }

private:
    // Removes what comes before the value from the front of `chunk`; false
    // while nothing of the value has come.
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

    bool m_started = false;
    size_t m_bomBytes = 0; // of a byte-order mark read so far; 3 once past it
};

} // namespace tandivo
