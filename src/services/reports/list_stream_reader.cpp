/*
 * Feeds text to Boost.JSON's push parser, whose handler sends each event to one of two value
 * stacks: one for the list element being read, one for everything kept. Frames record the open
 * containers around elements, so an array's path can be compared with the wanted lists when it
 * opens. A finished element goes to the callback and its memory is dropped; when the root object
 * closes, the kept stack becomes the rest. The order is write() for each chunk, finish(), then
 * takeRest().
 */
#include "services/reports/list_stream_reader.h"

#include "core/json.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value_stack.hpp>

#include <optional>

namespace tandivo::reports {

namespace bj = boost::json;

// Events of the parser. Containers outside the lists are built into one
// value as they come; an element of a list is built in a buffer kept for
// the next and handed on whole.
class ListStreamReader::Handler
{
public:
    // basic_parser takes these four limits from its handler; the largest size_t sets no practical
    // bound.
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    Handler(std::vector<Path> lists, std::string what) : m_lists(std::move(lists)), m_what(std::move(what)) {}

    // Borrowed from the write() in progress; handOn() calls through it, so it must be set before
    // text is parsed.
    const ElementFn *element = nullptr;

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }

    bool on_object_begin(bj::error_code &)
    {
        // Inside an element only the depth is counted. No frame is pushed, so a nested array whose
        // key matches a wanted path is not taken for a list.
        if (m_inElement) {
            ++m_elementDepth;
            return true;
        }
        if (m_frames.empty()) {
            if (m_done)
                notAnObject();
            m_kept.reset();
            m_frames.push_back({});
            return true;
        }
        if (m_frames.back().list >= 0) {
            // release() of Boost 1.81's monotonic_resource leaves it unusable: a new one per element.
            m_memory.emplace(m_buffer.get(), bufferBytes);
            // The stack does not own the resource it allocates from, so m_memory must be in place
            // first and outlive the values.
            m_elements.reset(bj::storage_ptr(&*m_memory));
            m_inElement = true;
            m_elementDepth = 1;
            return true;
        }
        m_frames.push_back({.key = childKey()});
        return true;
    }

    bool on_object_end(std::size_t n, bj::error_code &)
    {
        if (m_inElement) {
            m_elements.push_object(n);
            // For {"a": {"b": 1}} the depth runs 1, 2, 1, 0, and the element is handed on at 0.
            if (--m_elementDepth == 0)
                handOn();
            return true;
        }
        m_frames.pop_back();
        m_kept.push_object(n);
        if (m_frames.empty()) {
            bj::value kept = m_kept.release();
            m_rest = std::move(kept.as_object());
            m_done = true;
        }
        return true;
    }

    bool on_array_begin(bj::error_code &)
    {
        if (m_inElement) {
            ++m_elementDepth;
            return true;
        }
        if (m_frames.empty())
            notAnObject();
        if (m_frames.back().list >= 0)
            elementNotAnObject();
        const std::string key = childKey();
        // listAt() runs before the new frame is pushed, while the last frame is still the array's
        // parent.
        m_frames.push_back({.array = true, .key = key, .list = listAt(key)});
        return true;
    }

    bool on_array_end(std::size_t n, bj::error_code &)
    {
        if (m_inElement) {
            // No test for 0 is needed: an element starts with an object, so closing an array
            // within it leaves at least 1.
            --m_elementDepth;
            m_elements.push_array(n);
            return true;
        }
        // Read before the frame is popped. The elements of a streamed list were never pushed on
        // m_kept, so push_array(n) would take n values that belong to something else.
        const bool streamed = m_frames.back().list >= 0;
        m_frames.pop_back();
        // A list handed on stands empty in what is kept.
        m_kept.push_array(streamed ? 0 : n);
        return true;
    }

    // A key can come in pieces, for instance when a chunk ends inside it. The element stack joins
    // them itself; outside, m_key gathers them because the frame needs the whole key too.
    bool on_key_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        if (m_inElement)
            m_elements.push_chars(s);
        else
            m_key.append(s.data(), s.size());
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code &)
    {
        if (m_inElement) {
            m_elements.push_key(s);
            return true;
        }
        m_key.append(s.data(), s.size());
        m_kept.push_key(m_key);
        // Moved only after push_key() has read it; clear() then gives the moved-from string a
        // known state for the next key.
        m_frames.back().childKey = std::move(m_key);
        m_key.clear();
        return true;
    }

    bool on_string_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        scalarTo().push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t, bj::error_code &)
    {
        scalarTo().push_string(s);
        return true;
    }
    // Pieces of a number can be ignored, as the closing number event carries the full value.
    bool on_number_part(bj::string_view, bj::error_code &) { return true; }
    bool on_int64(int64_t v, bj::string_view, bj::error_code &)
    {
        scalarTo().push_int64(v);
        return true;
    }
    bool on_uint64(uint64_t v, bj::string_view, bj::error_code &)
    {
        scalarTo().push_uint64(v);
        return true;
    }
    bool on_double(double v, bj::string_view, bj::error_code &)
    {
        scalarTo().push_double(v);
        return true;
    }
    bool on_bool(bool v, bj::error_code &)
    {
        scalarTo().push_bool(v);
        return true;
    }
    bool on_null(bj::error_code &)
    {
        scalarTo().push_null();
        return true;
    }
    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

    bool done() const { return m_done; }
    bj::object takeRest() { return std::move(m_rest); }

private:
    struct Frame
    {
        bool array = false;
        std::string key;      // under which it stands in its object; "" in a list
        int list = -1;        // the list it is, when its elements are handed on
        std::string childKey; // the member key read last
    };

    // The key the next value stands under: the member key in an object, none in a list.
    std::string childKey() const { return m_frames.back().array ? std::string() : m_frames.back().childKey; }

    // Example: for the path {"sales", "topProducts"} the array opens with two frames, root and
    // "sales". The length 2 matches, path[1] is compared with the array's key and path[0] with
    // m_frames[1].key. An array directly inside another has no key and is never a match.
    int listAt(const std::string &key) const
    {
        if (m_frames.back().array)
            return -1;
        for (size_t i = 0; i < m_lists.size(); ++i) {
            const Path &path = m_lists[i];
            // The root frame has no key: the path runs from its children.
            if (path.size() != m_frames.size())
                continue;
            bool same = path.back() == key;
            for (size_t d = 1; same && d < m_frames.size(); ++d)
                same = path[d - 1] == m_frames[d].key;
            if (same)
                return int(i);
        }
        return -1;
    }

    // A plain value, null included, is refused at the top level and directly in a streamed list:
    // ["x"] there fails.
    bj::value_stack &scalarTo()
    {
        if (m_inElement)
            return m_elements;
        if (m_frames.empty())
            notAnObject();
        if (m_frames.back().list >= 0)
            elementNotAnObject();
        return m_kept;
    }

    // The last frame is still the list, since elements push none. The value lives in m_memory, so
    // the inner block destroys it first, then the stack lets go of the resource, and only then is
    // the resource destroyed.
    void handOn()
    {
        m_inElement = false;
        const int list = m_frames.back().list;
        {
            const bj::value value = m_elements.release();
            (*element)(list, value.get_object());
        }
        m_elements.reset();
        m_memory.reset();
    }

    [[noreturn]] static void notAnObject()
    {
        throw json::FormatError("Unexpected data: the answer is not an object.");
    }
    [[noreturn]] void elementNotAnObject() const
    {
        throw json::FormatError("Unexpected data: " + m_what + " is not an object.");
    }

    // A larger element still reads: the resource goes on with blocks from the default memory.
    static constexpr size_t bufferBytes = 64 * 1024;

    const std::vector<Path> m_lists;
    const std::string m_what;
    std::vector<Frame> m_frames;
    std::string m_key;
    bool m_inElement = false;
    int m_elementDepth = 0;
    bool m_done = false;
    // Members are destroyed in reverse order, so buffer, resource and element stack must stay
    // declared in this order for a read that stops inside an element.
    std::unique_ptr<unsigned char[]> m_buffer = std::make_unique<unsigned char[]>(bufferBytes);
    std::optional<bj::monotonic_resource> m_memory;
    bj::value_stack m_elements;
    bj::value_stack m_kept;
    bj::object m_rest;
};

struct ListStreamReader::Parser
{
    // basic_parser passes the arguments after the options on to the Handler's constructor.
    Parser(std::vector<Path> lists, std::string what)
        : parser(json::parseOptions(), std::move(lists), std::move(what))
    {}
    bj::basic_parser<Handler> parser;
};

ListStreamReader::ListStreamReader(std::vector<Path> lists, std::string what)
    : m_parser(std::make_unique<Parser>(std::move(lists), std::move(what)))
{}

// Defined here because unique_ptr needs the complete Parser to delete it, and the header only
// declares it.
ListStreamReader::~ListStreamReader() = default;

void ListStreamReader::write(std::string_view chunk, const ElementFn &element)
{
    m_parser->parser.handler().element = &element;
    m_chunks.feed(m_parser->parser, chunk);
    m_parser->parser.handler().element = nullptr;
}

void ListStreamReader::finish()
{
    if (!m_chunks.started())
        throw json::FormatError("Unexpected data: the answer is not an object.");
    m_chunks.end(m_parser->parser);
    // done() turns true only when the root object closes.
    if (!m_parser->parser.handler().done())
        throw json::FormatError("The server sent data that is not valid JSON.");
}

// Moves the object out, so a second call finds it empty.
boost::json::object ListStreamReader::takeRest()
{
    return m_parser->parser.handler().takeRest();
}

} // namespace tandivo::reports
