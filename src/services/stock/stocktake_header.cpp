/*
 * Reads the members of one JSON object from chunks while dropping the value of its top-level
 * "lines". The parser calls Handler for each token; Handler pushes what it keeps on a value stack
 * and tracks the depth to know what to drop. m_keyIsLines marks the key just read, and the first
 * token of its value uses the mark up: a container turns it into m_skipFrom, a scalar is simply
 * not pushed. When the outer object closes, the kept members move to m_kept, which finish hands to
 * stocktakeOf after ending the parse.
 */
#include "services/stock/stocktake_header.h"

#include "core/json.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include <string>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

// Events of the parser: the answer's members are built beside each other,
// all but "lines", whose value (of any kind) only moves the depth.
class Handler
{
public:
    // basic_parser requires these four limits of its handler; the largest size_t leaves the sizes
    // unbounded here.
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }

    bool on_object_begin(bj::error_code &)
    {
        if (m_depth == 0) {
            // The value stack has to be reset before anything is pushed on it.
            m_members.reset();
            m_depth = 1;
            return true;
        }
        containerBegins();
        return true;
    }
    bool on_object_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        if (m_depth == 0) {
            // n counts the members the parser saw, but the stack has no entry for "lines". With
            // id, status and lines, n is 3 and m_linesSeen is 1, so 2 pairs are taken; a wrong
            // number would misread the stack. A count, not a flag, also covers a repeated "lines".
            m_members.push_object(n - m_linesSeen);
            bj::value kept = m_members.release();
            m_kept = std::move(kept.as_object());
        } else if (!containerEnds()) {
            m_members.push_object(n);
        }
        return true;
    }

    bool on_array_begin(bj::error_code &)
    {
        if (m_depth == 0)
            notAnObject();
        containerBegins();
        return true;
    }
    bool on_array_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        if (!containerEnds())
            m_members.push_array(n);
        return true;
    }

    bool on_key_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        // The outer object's keys are gathered whole, since a key split between chunks can be
        // compared with "lines" only once complete; deeper keys go straight to the stack.
        if (m_depth == 1)
            m_key.append(s.data(), s.size());
        else if (!m_skipFrom)
            m_members.push_chars(s);
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code &)
    {
        if (m_depth == 1) {
            m_key.append(s.data(), s.size());
            if (m_key == "lines") {
                m_keyIsLines = true;
                ++m_linesSeen;
            } else {
                m_members.push_key(m_key);
            }
            m_key.clear();
        } else if (!m_skipFrom) {
            m_members.push_key(s);
        }
        return true;
    }

    bool on_string_part(bj::string_view s, std::size_t n, bj::error_code &)
    {
        // n is the length so far, so it equals the size of this part only for the first one. The
        // choice is made then and kept in m_skipString, because scalarPassedOver uses up
        // m_keyIsLines and would answer differently for the next part.
        if (n == s.size())
            m_skipString = scalarPassedOver();
        if (!m_skipString)
            m_members.push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (n == s.size())
            m_skipString = scalarPassedOver();
        // Clears the choice with the last piece, so that the next text starts afresh.
        if (!std::exchange(m_skipString, false))
            m_members.push_string(s);
        return true;
    }

    bool on_number_part(bj::string_view, bj::error_code &) { return true; }
    bool on_int64(int64_t v, bj::string_view, bj::error_code &)
    {
        if (!scalarPassedOver())
            m_members.push_int64(v);
        return true;
    }
    bool on_uint64(uint64_t v, bj::string_view, bj::error_code &)
    {
        if (!scalarPassedOver())
            m_members.push_uint64(v);
        return true;
    }
    bool on_double(double v, bj::string_view, bj::error_code &)
    {
        if (!scalarPassedOver())
            m_members.push_double(v);
        return true;
    }
    bool on_bool(bool v, bj::error_code &)
    {
        if (!scalarPassedOver())
            m_members.push_bool(v);
        return true;
    }
    bool on_null(bj::error_code &)
    {
        if (!scalarPassedOver())
            m_members.push_null();
        return true;
    }

    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

    bj::object takeMembers() { return std::move(m_kept); }

private:
    [[noreturn]] static void notAnObject()
    {
        throw json::FormatError("Unexpected data: the answer is not an object.");
    }

    // A list or an object begins below the answer: passed over when it is "lines" or inside it.
    void containerBegins()
    {
        // For "lines": [[1]] the outer list sets both m_skipFrom and the depth to 2. The inner one
        // takes the depth to 3 and back to 2, and the end of the outer one brings it to 1, below
        // m_skipFrom, which stops the skipping. Using the mark up here keeps it from applying to
        // the next member.
        if (!m_skipFrom && m_depth == 1 && std::exchange(m_keyIsLines, false))
            m_skipFrom = m_depth + 1;
        ++m_depth;
    }
    // One ended (the depth already back); true when it was passed over.
    bool containerEnds()
    {
        if (!m_skipFrom)
            return false;
        if (m_depth < m_skipFrom)
            m_skipFrom = 0;
        return true;
    }
    // A number, text, true, false or null begins: true when it is passed over.
    bool scalarPassedOver()
    {
        if (m_depth == 0)
            notAnObject();
        if (m_skipFrom)
            return true;
        return m_depth == 1 && std::exchange(m_keyIsLines, false);
    }

    int m_depth = 0;
    int m_skipFrom = 0;        // the depth of the value of "lines" being passed over; 0: none
    bool m_keyIsLines = false; // the member key just read is "lines"
    bool m_skipString = false; // a text read in parts is passed over
    std::size_t m_linesSeen = 0;
    std::string m_key; // a member key read in parts
    bj::value_stack m_members;
    bj::object m_kept;
};

} // namespace

struct StocktakeHeaderReader::Parser
{
    Parser() : parser(json::parseOptions()) {}
    bj::basic_parser<Handler> parser;
};

StocktakeHeaderReader::StocktakeHeaderReader() : m_parser(std::make_unique<Parser>()) {}

// Defaulted here, where Parser is complete, as unique_ptr needs in order to delete it.
StocktakeHeaderReader::~StocktakeHeaderReader() = default;

void StocktakeHeaderReader::write(std::string_view chunk)
{
    m_chunks.feed(m_parser->parser, chunk);
}

Stocktake StocktakeHeaderReader::finish()
{
    m_chunks.end(m_parser->parser);
    return stocktakeOf(m_parser->parser.handler().takeMembers());
}

} // namespace tandivo::stock
