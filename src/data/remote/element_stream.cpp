/*
 * Turns parser events into one finished object per array element, without holding the whole list.
 * ElementStream::write lends its callback to the handler and feeds the chunk through JsonChunks.
 * The handler follows the nesting depth and builds values on two stacks, one for the current
 * element and one for the other members of an enclosing object. A closed element is handed to the
 * callback and freed before parsing goes on. finish comes after the last chunk, and takeMembers
 * after that.
 */
#include "data/remote/element_stream.h"

#include "core/json.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value_stack.hpp>

#include <memory>
#include <optional>

namespace tandivo {

namespace bj = boost::json;

// Events of the parser. The array's elements are built one at a time, each
// in a buffer kept for the next, and handed on whole; with an array key, the
// answer is an object whose other members are built beside them and kept.
class ElementStream::Handler
{
public:
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    Handler(std::optional<std::string> arrayKey, std::string what)
        : m_arrayKey(std::move(arrayKey)), m_what(std::move(what))
    {}

    const ElementFn *element = nullptr;

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }

    bool on_object_begin(bj::error_code &)
    {
        if (m_depth == 0) {
            if (!m_arrayKey)
                notAList();
            m_members.reset();
            m_depth = 1;
            return true;
        }
        checkMemberIsNotTheArray();
        if (atElementStart()) {
            // release() of Boost 1.81's monotonic_resource leaves it unusable: a new one per element.
            m_memory.emplace(m_buffer.get(), bufferBytes);
            // The storage_ptr does not own the resource, and the stack must use the new one before
            // the element's first value is pushed.
            m_elements.reset(bj::storage_ptr(&*m_memory));
        }
        ++m_depth;
        return true;
    }

    bool on_object_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        // The depth is again the one at which the object began. With the key rows,
        // {"a":1,"rows":[],"b":2} ends with n = 3, but only a and b were pushed, so the object
        // takes 2.
        if (m_depth == 0) {
            // The array is not among the members kept.
            m_members.push_object(n - (m_arraySeen ? 1 : 0));
            bj::value kept = m_members.release();
            m_kept = std::move(kept.as_object());
        } else if (atElementStart()) {
            m_elements.push_object(n);
            handOn();
        } else {
            stack().push_object(n);
        }
        return true;
    }

    bool on_array_begin(bj::error_code &)
    {
        if (m_depth == 0) {
            if (m_arrayKey)
                throw json::FormatError("Unexpected data: the answer is not an object.");
            m_inArray = true;
            m_depth = 1;
            return true;
        }
        // Nothing is pushed for the named array, only flags change; its elements then start at
        // depth 2.
        if (m_keyIsArray && m_depth == 1) {
            m_keyIsArray = false;
            m_inArray = m_arraySeen = true;
            ++m_depth;
            return true;
        }
        if (atElementStart())
            notAnObject();
        ++m_depth;
        return true;
    }

    bool on_array_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        // With a key, the array's own bracket brings the depth from 2 to 1. A list inside an
        // element closes at 3 or deeper and is pushed as an ordinary value.
        if (m_inArray && m_depth == elementDepth() - 1)
            m_inArray = false;
        else
            stack().push_array(n);
        return true;
    }

    bool on_key_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        // A member key is gathered apart from the stack: it can be compared with the array's name
        // only once whole, and the array's key must not be pushed.
        if (isMemberKey())
            m_key.append(s.data(), s.size());
        else
            stack().push_chars(s);
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code &)
    {
        if (!isMemberKey()) {
            stack().push_key(s);
            return true;
        }
        m_key.append(s.data(), s.size());
        if (m_key == *m_arrayKey) {
            if (m_arraySeen)
                throw json::FormatError("Unexpected data: \"" + m_key + "\" comes twice.");
            // Stays set until the value begins: on_array_begin clears it, and any other kind of
            // value is refused.
            m_keyIsArray = true;
        } else {
            m_members.push_key(m_key);
        }
        m_key.clear();
        return true;
    }

    bool on_string_part(bj::string_view s, std::size_t n, bj::error_code &)
    {
        // n is the string's length so far, so n equal to s.size() marks the first part: the place
        // is checked before anything is pushed.
        if (n == s.size())
            checkScalar();
        stack().push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (n == s.size())
            checkScalar();
        stack().push_string(s);
        return true;
    }

    bool on_number_part(bj::string_view, bj::error_code &) { return true; }
    bool on_int64(int64_t v, bj::string_view, bj::error_code &)
    {
        checkScalar();
        stack().push_int64(v);
        return true;
    }
    bool on_uint64(uint64_t v, bj::string_view, bj::error_code &)
    {
        checkScalar();
        stack().push_uint64(v);
        return true;
    }
    bool on_double(double v, bj::string_view, bj::error_code &)
    {
        checkScalar();
        stack().push_double(v);
        return true;
    }
    bool on_bool(bool v, bj::error_code &)
    {
        checkScalar();
        stack().push_bool(v);
        return true;
    }
    bool on_null(bj::error_code &)
    {
        checkScalar();
        stack().push_null();
        return true;
    }

    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

    // With an array key, once the answer ended.
    void checkComplete() const
    {
        if (!m_arraySeen)
            throw json::FormatError("Unexpected data: the answer has no \"" + *m_arrayKey + "\".");
    }
    bj::object takeMembers() { return std::move(m_kept); }

private:
    // The depth at which an element starts: in the answer itself, or in its member.
    int elementDepth() const { return m_arrayKey ? 2 : 1; }
    bool atElementStart() const { return m_inArray && m_depth == elementDepth(); }
    bool isMemberKey() const { return m_arrayKey && m_depth == 1; }
    // An element's content lies deeper than elementDepth(). The element's own closing push happens
    // at elementDepth() itself, which is why on_object_end names m_elements directly.
    bj::value_stack &stack() { return m_inArray && m_depth > elementDepth() ? m_elements : m_members; }

    [[noreturn]] void notAList() const
    {
        throw json::FormatError("Unexpected data: " + m_what + " is not a list.");
    }
    [[noreturn]] void notAnObject() const
    {
        throw json::FormatError("Unexpected data: " + m_what + " is not an object.");
    }
    void checkMemberIsNotTheArray() const
    {
        if (m_keyIsArray && m_depth == 1)
            throw json::FormatError("Unexpected data: \"" + *m_arrayKey + "\" is not a list.");
    }
    // Only an object may stand where an element starts, only a list where a
    // list answer starts, only an object where an object answer starts.
    void checkScalar() const
    {
        if (m_depth == 0) {
            if (m_arrayKey)
                throw json::FormatError("Unexpected data: the answer is not an object.");
            notAList();
        }
        checkMemberIsNotTheArray();
        if (atElementStart())
            notAnObject();
    }

    // The order matters: the value lies in m_memory, so the inner scope frees it first, then the
    // stack returns to default storage, and only then does the resource go.
    void handOn()
    {
        {
            const bj::value value = m_elements.release();
            (*element)(value.get_object());
        }
        m_elements.reset();
        m_memory.reset();
    }

    // An element that needs more takes further blocks from the heap.
    static constexpr size_t bufferBytes = 64 * 1024;

    const std::optional<std::string> m_arrayKey;
    const std::string m_what;
    int m_depth = 0;
    bool m_inArray = false;    // between the array's brackets
    bool m_arraySeen = false;  // the array began
    bool m_keyIsArray = false; // the member key just read names the array
    std::string m_key;         // a member key read in parts
    // Declared before m_memory and m_elements, so destroyed after them: a read broken off by an
    // exception may leave values on the stack that still use this memory.
    std::unique_ptr<unsigned char[]> m_buffer = std::make_unique<unsigned char[]>(bufferBytes);
    std::optional<bj::monotonic_resource> m_memory;
    bj::value_stack m_elements;
    bj::value_stack m_members;
    bj::object m_kept;
};

struct ElementStream::Parser
{
    Parser(std::optional<std::string> arrayKey, std::string what)
        : parser(json::parseOptions(), std::move(arrayKey), std::move(what))
    {}
    bj::basic_parser<Handler> parser;
    bool withKey = false;
};

// arrayKey is copied into the parser, not moved, because the body still asks whether it holds a
// value.
ElementStream::ElementStream(std::optional<std::string> arrayKey, std::string what)
    : m_parser(std::make_unique<Parser>(arrayKey, std::move(what)))
{
    m_parser->withKey = arrayKey.has_value();
}

ElementStream::~ElementStream() = default;

void ElementStream::write(std::string_view chunk, const ElementFn &element)
{
    // The handler outlives this call but the callback need not, so the pointer is set anew for
    // each chunk. One chunk may complete no element or several.
    m_parser->parser.handler().element = &element;
    m_chunks.feed(m_parser->parser, chunk);
    m_parser->parser.handler().element = nullptr;
}

void ElementStream::finish(bool arrayNeeded)
{
    m_chunks.end(m_parser->parser);
    // checkComplete() dereferences the key, so it runs only when there is one.
    if (m_parser->withKey && arrayNeeded)
        m_parser->parser.handler().checkComplete();
}

boost::json::object ElementStream::takeMembers()
{
    // Moves the object out, so a second call gets an empty one. It is filled when the outermost
    // brace closes.
    return m_parser->parser.handler().takeMembers();
}

} // namespace tandivo
