#include "data/remote/array_element_reader.h"

#include "core/json.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value_stack.hpp>

#include <memory>
#include <optional>

namespace tandivo {

namespace bj = boost::json;

// Events of the parser: depth 1 is the list, 2 an element, which is built
// as it is read and handed on whole.
class ArrayElementReader::Handler
{
public:
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    const ElementFn *element = nullptr;
    const std::string *what = nullptr;

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }

    bool on_object_begin(bj::error_code &)
    {
        if (m_depth == 0)
            notAList();
        if (m_depth == 1) {
            // One element's values at a time, in a buffer kept for the next
            // (release() of Boost 1.81's monotonic_resource leaves it unusable).
            m_memory.emplace(m_buffer.get(), bufferBytes);
            m_stack.reset(bj::storage_ptr(&*m_memory));
        }
        ++m_depth;
        return true;
    }

    bool on_object_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        m_stack.push_object(n);
        if (m_depth == 1)
            handOn();
        return true;
    }

    bool on_array_begin(bj::error_code &)
    {
        if (m_depth == 0) {
            m_depth = 1;
            return true;
        }
        checkInElement();
        ++m_depth;
        return true;
    }

    bool on_array_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        if (m_depth > 0)
            m_stack.push_array(n);
        return true;
    }

    bool on_key_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        m_stack.push_chars(s);
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code &)
    {
        m_stack.push_key(s);
        return true;
    }

    bool on_string_part(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (n == s.size())
            checkInElement();
        m_stack.push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (n == s.size())
            checkInElement();
        m_stack.push_string(s);
        return true;
    }

    bool on_number_part(bj::string_view, bj::error_code &) { return true; }
    bool on_int64(int64_t v, bj::string_view, bj::error_code &)
    {
        checkInElement();
        m_stack.push_int64(v);
        return true;
    }
    bool on_uint64(uint64_t v, bj::string_view, bj::error_code &)
    {
        checkInElement();
        m_stack.push_uint64(v);
        return true;
    }
    bool on_double(double v, bj::string_view, bj::error_code &)
    {
        checkInElement();
        m_stack.push_double(v);
        return true;
    }
    bool on_bool(bool v, bj::error_code &)
    {
        checkInElement();
        m_stack.push_bool(v);
        return true;
    }
    bool on_null(bj::error_code &)
    {
        checkInElement();
        m_stack.push_null();
        return true;
    }

    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

private:
    // Only an object may stand where an element starts, and only a list
    // where the answer starts.
    [[noreturn]] void notAList() const
    {
        throw json::FormatError("Unexpected data: " + *what + " is not a list.");
    }
    void checkInElement() const
    {
        if (m_depth == 0)
            notAList();
        if (m_depth == 1)
            throw json::FormatError("Unexpected data: " + *what + " is not an object.");
    }

    void handOn()
    {
        {
            const bj::value value = m_stack.release();
            (*element)(value.get_object());
        }
        m_stack.reset();
        m_memory.reset();
    }

    static constexpr size_t bufferBytes = 64 * 1024;

    int m_depth = 0;
    std::unique_ptr<unsigned char[]> m_buffer = std::make_unique<unsigned char[]>(bufferBytes);
    std::optional<bj::monotonic_resource> m_memory;
    bj::value_stack m_stack;
};

struct ArrayElementReader::Parser
{
    bj::basic_parser<Handler> parser{json::parseOptions()};
};

ArrayElementReader::ArrayElementReader(std::string what)
    : m_parser(std::make_unique<Parser>()), m_what(std::move(what))
{
    m_parser->parser.handler().what = &m_what;
}

ArrayElementReader::~ArrayElementReader() = default;

void ArrayElementReader::write(std::string_view chunk, const ElementFn &element)
{
    // A byte-order mark may be split over chunks too.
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
            return;
        m_started = true;
        chunk.remove_prefix(first);
    }
    m_parser->parser.handler().element = &element;
    while (!chunk.empty() && !m_parser->parser.done()) {
        bj::error_code ec;
        const size_t used = m_parser->parser.write_some(true, chunk.data(), chunk.size(), ec);
        if (ec)
            throw json::FormatError("The server sent data that is not valid JSON.");
        chunk.remove_prefix(used);
    }
    m_parser->parser.handler().element = nullptr;
    if (chunk.find_first_not_of(" \t\r\n") != std::string_view::npos)
        throw json::FormatError("The server sent data that is not valid JSON.");
}

void ArrayElementReader::finish()
{
    if (!m_started)
        return;
    bj::error_code ec;
    if (!m_parser->parser.done())
        m_parser->parser.write_some(false, nullptr, 0, ec);
    if (ec || !m_parser->parser.done())
        throw json::FormatError("The server sent data that is not valid JSON.");
}

} // namespace tandivo
