/*
 * Feeds the chunks of a pull reply to Boost.JSON's streaming parser and rebuilds each element's
 * text from the parser's events, without building a value tree. Handler keeps its state between
 * events, so a chunk may end anywhere, even inside a string or a number. The chunks go to write()
 * in order, then finish() is called once. Rows are handed out before finish() can tell whether the
 * reply is whole, so the caller must hold them back until then, as SyncEngine::pullDown does by
 * staging them and committing last.
 */
#include "services/sync/pull_rows.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <boost/json/basic_parser_impl.hpp>

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tandivo::sync {

namespace bj = boost::json;

namespace {

// The order is fixed: an index here is cast to db::ReferenceTable, and also indexes Handler::seen
// and the nouns in rejectedRowsText. A list added or moved must change in all of them together.
constexpr std::array<std::string_view, 3> pullListKeys{"products", "customers", "stockItems"};

// Thrown from inside an event, this passes through the parser to the caller of write(), so its
// wording survives; errors the parser finds itself are all reported as invalid JSON.
[[noreturn]] void pullFormatError(const std::string &what)
{
    throw json::FormatError("Unexpected data: " + what);
}

} // namespace

// Events of the parser: depth 1 is the reply object, 2 a list, 3 an element,
// whose text is written again as it is read.
class PullRowReader::Handler
{
public:
    // basic_parser requires these four limits of its handler. They are set to the largest value so
    // that an overlong text reaches the events below, which leave out one element instead of
    // failing the whole pull.
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    // Borrowed from the caller of write(), so it is good only while that call runs.
    const RowFn *row = nullptr;
    std::array<bool, 3> seen{};
    QList<RejectedRow> rejected;

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }

    bool on_object_begin(bj::error_code &)
    {
        m_afterIdKey = false;
        if (m_depth == 0) {
            m_depth = 1;
            return true;
        }
        // A new element starts here, so whatever the previous one left in the buffers is dropped,
        // including its overlong mark.
        if (m_depth == 2 && m_list) {
            m_text.clear();
            m_id.reset();
            m_open.clear();
            m_tooLong = false;
        } else {
            checkPlainValue();
        }
        // The depth is raised only further down, so writing() is still false for an element's own
        // opening brace and depth 2 has to be asked for separately.
        if (writing() || (m_depth == 2 && m_list)) {
            prefix();
            m_text += '{';
            m_open.push_back({false, false});
        }
        ++m_depth;
        return true;
    }

    bool on_object_end(std::size_t, bj::error_code &)
    {
        // Taken before the depth drops: closing an element goes from 3 to 2, where writing() would
        // already be false and the last brace would be lost.
        const bool wasWriting = writing();
        --m_depth;
        if (wasWriting) {
            m_text += '}';
            m_open.pop_back();
            if (m_depth == 2) {
                // Checked before the overlong case, so an element without a text id fails the pull
                // even if it would have been left out.
                if (!m_id)
                    pullFormatError("an element of \"" + std::string(pullListKeys[size_t(*m_list)]) +
                                    "\" has no text \"id\".");
                if (m_tooLong)
                    rejected.append(
                        {*m_list,
                         QString::fromUtf8(m_id->data(), qsizetype(std::min(m_id->size(), maxIdBytes)))});
                else
                    (*row)(*m_list, *m_id, m_text);
            }
        }
        m_afterIdKey = false;
        return true;
    }

    bool on_array_begin(bj::error_code &)
    {
        m_afterIdKey = false;
        if (m_depth == 0)
            pullFormatError("the pull reply is not an object.");
        if (m_depth == 1) {
            // Only a key directly in the reply object names a list. An array under another key
            // leaves m_list empty, so its contents are parsed but neither written nor checked.
            m_list = m_keyTooLong ? std::nullopt : listOf(m_key);
            // Marked at the opening bracket, so an empty list counts as present in finish().
            if (m_list)
                seen[size_t(*m_list)] = true;
        } else {
            checkPlainValue();
        }
        if (writing()) {
            prefix();
            m_text += '[';
            m_open.push_back({true, false});
        }
        ++m_depth;
        return true;
    }

    bool on_array_end(std::size_t, bj::error_code &)
    {
        const bool wasWriting = writing();
        --m_depth;
        if (wasWriting) {
            m_text += ']';
            m_open.pop_back();
        }
        // Back in the reply object the list is over; without this, values under later keys would
        // be taken for its elements.
        if (m_depth == 1)
            m_list.reset();
        return true;
    }

    bool on_key_part(bj::string_view s, std::size_t n, bj::error_code &)
    {
        // n counts the bytes of the key so far, this part included, so it equals the part's size
        // only on the first part.
        if (n == s.size()) {
            m_key.clear();
            m_keyTooLong = false;
        }
        if (n > maxTextBytes) {
            m_keyTooLong = true;
            if (writing())
                m_tooLong = true;
        } else {
            m_key.append(s.data(), s.size());
        }
        return true;
    }

    bool on_key(bj::string_view s, std::size_t n, bj::error_code &ec)
    {
        on_key_part(s, n, ec);
        // The comma between members is written here, before the key, and m_afterKey then tells
        // prefix() to put none before the value.
        if (writing()) {
            Open &o = m_open.back();
            if (o.any)
                m_text += ',';
            o.any = true;
            m_text += '"';
            if (!m_tooLong)
                json::appendJsonEscaped(m_text, m_key);
            m_text += "\":";
            m_afterKey = true;
            // Depth 3 means the element itself: the "id" of an object nested in it is at depth 4
            // or more and never names the row.
            m_afterIdKey = m_depth == 3 && !m_keyTooLong && m_key == "id";
        }
        return true;
    }

    bool on_string_part(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (n == s.size())
            beginScalar(true);
        if (writing() && n > maxTextBytes) {
            // Left out whole: what is held of it goes, and no more is taken.
            m_tooLong = true;
            m_text.clear();
        }
        // Only the texts are skipped once the element is overlong. Brackets and commas are still
        // added, so m_open stays balanced up to the element's end, where the text is discarded.
        if (writing() && !m_tooLong)
            json::appendJsonEscaped(m_text, s);
        if (m_idString) {
            // An id over the limit is kept only as far as it names the row.
            if (n > maxTextBytes)
                s = s.substr(0, maxIdBytes - std::min(maxIdBytes, m_idText.size()));
            m_idText.append(s.data(), s.size());
        }
        return true;
    }

    bool on_string(bj::string_view s, std::size_t n, bj::error_code &ec)
    {
        on_string_part(s, n, ec);
        if (writing())
            m_text += '"';
        // A repeated text "id" in one element replaces the earlier one.
        if (m_idString)
            m_id = m_idText;
        m_idString = false;
        return true;
    }

    bool on_number_part(bj::string_view s, bj::error_code &)
    {
        // Number parts come without a running total, unlike strings and keys, so the first part is
        // recognised by this flag and the bytes are counted here.
        if (!m_inNumber) {
            beginScalar(false);
            m_inNumber = true;
            m_numberBytes = 0;
        }
        m_numberBytes += s.size();
        if (writing() && m_numberBytes > maxTextBytes) {
            m_tooLong = true;
            m_text.clear();
        }
        if (writing() && !m_tooLong)
            m_text.append(s.data(), s.size());
        return true;
    }
    // The converted value is ignored and the digits are copied as they came, so 33.250 stays
    // 33.250 and a long number loses no precision.
    bool on_int64(int64_t, bj::string_view s, bj::error_code &ec) { return endNumber(s, ec); }
    bool on_uint64(uint64_t, bj::string_view s, bj::error_code &ec) { return endNumber(s, ec); }
    bool on_double(double, bj::string_view s, bj::error_code &ec) { return endNumber(s, ec); }

    bool on_bool(bool b, bj::error_code &)
    {
        beginScalar(false);
        if (writing())
            m_text += b ? "true" : "false";
        return true;
    }

    bool on_null(bj::error_code &)
    {
        beginScalar(false);
        if (writing())
            m_text += "null";
        return true;
    }

    // The handler must have these two, but the default parse options do not allow comments.
    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

private:
    struct Open
    {
        bool array = false;
        bool any = false; // a member or element written already
    };

    // How much of an id names a row left out.
    static constexpr size_t maxIdBytes = 200;

    bool writing() const { return m_depth >= 3 && m_list; }

    static std::optional<db::ReferenceTable> listOf(const std::string &key)
    {
        for (size_t i = 0; i < pullListKeys.size(); ++i)
            if (key == pullListKeys[i])
                return db::ReferenceTable(i);
        return std::nullopt;
    }

    // A value that is not the start of an element: only plain values may
    // stand where a list or an element is expected.
    void checkPlainValue() const
    {
        if (m_depth == 0)
            pullFormatError("the pull reply is not an object.");
        if (m_depth == 1 && listOf(m_key))
            pullFormatError("\"" + m_key + "\" is not a list.");
        if (m_depth == 2 && m_list)
            pullFormatError("an element of \"" + std::string(pullListKeys[size_t(*m_list)]) +
                            "\" is not an object.");
    }

    // The comma or nothing before a value in the row's text.
    void prefix()
    {
        // For {"id":"p1","n":[1,2]} the bracket after "n" gets no comma because a key came just
        // before it; 1 finds `any` false and sets it, and 2 finds it true and gets the comma.
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_open.empty()) {
            Open &o = m_open.back();
            if (o.any)
                m_text += ',';
            o.any = true;
        }
    }

    void beginScalar(bool string)
    {
        checkPlainValue();
        // Read and cleared for every scalar, so the mark covers just the one value after the key.
        // A number, true or null under "id" therefore leaves m_id unset.
        const bool idValue = m_afterIdKey;
        m_afterIdKey = false;
        if (!writing())
            return;
        prefix();
        if (string) {
            m_text += '"';
            m_idString = idValue;
            m_idText.clear();
        }
    }

    bool endNumber(bj::string_view s, bj::error_code &ec)
    {
        on_number_part(s, ec);
        m_inNumber = false;
        return true;
    }

    int m_depth = 0;
    std::string m_key;
    std::optional<db::ReferenceTable> m_list;
    std::string m_text;
    std::vector<Open> m_open;
    std::optional<std::string> m_id;
    std::string m_idText;
    bool m_afterKey = false;
    bool m_afterIdKey = false;
    bool m_idString = false;
    bool m_inNumber = false;
    size_t m_numberBytes = 0;
    bool m_keyTooLong = false; // the key being read is over the limit
    bool m_tooLong = false;    // the element being read holds a text over the limit
};

// Defined here so that the header needs no Boost.JSON. The default options mean strict JSON: no
// comments and no trailing commas.
struct PullRowReader::Parser
{
    bj::basic_parser<Handler> parser{bj::parse_options{}};
};

PullRowReader::PullRowReader() : m_parser(std::make_unique<Parser>()) {}

PullRowReader::~PullRowReader() = default;

void PullRowReader::write(std::string_view chunk, const RowFn &row)
{
    // A byte-order mark may be split over chunks too.
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    // m_bomBytes carries over between calls: a chunk ending after EF leaves 1, and the next must
    // go on with BB. A first byte other than EF sets it to 3 at once and stays in the chunk for
    // the parser.
    while (m_bomBytes < bom.size() && !chunk.empty()) {
        if (chunk.front() != bom[m_bomBytes]) {
            if (m_bomBytes > 0)
                pullFormatError("the pull reply is not valid JSON.");
            m_bomBytes = bom.size();
            break;
        }
        ++m_bomBytes;
        chunk.remove_prefix(1);
    }
    m_started = true;
    m_parser->parser.handler().row = &row;
    // The first argument says that more may follow, so a chunk ending in the middle of a value is
    // no error.
    while (!chunk.empty() && !m_parser->parser.done()) {
        bj::error_code ec;
        const size_t used = m_parser->parser.write_some(true, chunk.data(), chunk.size(), ec);
        if (ec)
            pullFormatError("the pull reply is not valid JSON.");
        chunk.remove_prefix(used);
    }
    // Once the parser is done, the loop no longer runs and later chunks come straight here: white
    // space may follow the object, nothing else.
    if (chunk.find_first_not_of(" \t\r\n") != std::string_view::npos)
        pullFormatError("the pull reply goes on after its end.");
    m_parser->parser.handler().row = nullptr;
}

QString rejectedRowsText(const QList<RejectedRow> &rows)
{
    static constexpr std::array<const char *, 3> nouns{"product", "customer", "stock item"};
    constexpr qsizetype named = 10;
    QStringList parts;
    // Twelve rows give ten names and then "2 more". Both values go into one arg() call, so a "%2"
    // inside an id is not taken for a placeholder.
    for (qsizetype i = 0; i < std::min(named, rows.size()); ++i)
        parts << QStringLiteral("%1 \"%2\"").arg(QLatin1String(nouns[size_t(rows[i].table)]), rows[i].id);
    if (rows.size() > named)
        parts << QStringLiteral("%1 more").arg(rows.size() - named);
    return QStringLiteral("Left out of the pull, a text in each longer than 1 MB: %1.")
        .arg(parts.join(QStringLiteral(", ")));
}

const QList<RejectedRow> &PullRowReader::rejected() const
{
    return m_parser->parser.handler().rejected;
}

void PullRowReader::finish()
{
    if (!m_started)
        pullFormatError("the pull reply is empty.");
    bj::error_code ec;
    // Tells the parser that the input has ended, which turns a reply cut off in the middle into an
    // error.
    if (!m_parser->parser.done())
        m_parser->parser.write_some(false, nullptr, 0, ec);
    if (ec || !m_parser->parser.done())
        pullFormatError("the pull reply is not valid JSON.");
    // A missing list fails the pull, so that it cannot pass for an empty one.
    const std::array<bool, 3> &seen = m_parser->parser.handler().seen;
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i])
            pullFormatError("\"" + std::string(pullListKeys[i]) + "\" is missing.");
}

} // namespace tandivo::sync
