/*
 * Turns a refusal's status and body into the one message screens show, and into a map of field
 * errors. Both go through errorMember, which parses the whole body and, only when that fails,
 * rereads it with a streaming handler that can still pick "error" out of a cut-off text. The
 * handler builds values only inside an "error" member of the top object and counts nesting to know
 * where that value ends. The message is worked out once, in the constructor; the field errors are
 * parsed from the stored body again on each call.
 */
#include "data/remote/api_exception.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

namespace tandivo {

namespace {

namespace bj = json::bj;

// Finds the "error" member of a body's top object in text that may end
// anywhere (a refusal's body is kept only up to its first bytes): each
// member is built as it is read, and one that is complete stands, whatever
// follows it.
class LeadingErrorHandler
{
public:
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    // The last complete "error" value; a repeated member replaces it only once its own value is
    // complete.
    std::optional<bj::value> found;

    bool on_document_begin(bj::error_code &) { return true; }
    bool on_document_end(bj::error_code &) { return true; }

    bool on_object_begin(bj::error_code &)
    {
        ++m_depth;
        return true;
    }
    bool on_object_end(std::size_t n, bj::error_code &)
    {
        // Lowered before endValue, so closing the member's own object brings the depth back to 1:
        // for {"error":{"a":1}} it goes 1, 2, 1, and the value is released.
        --m_depth;
        if (m_capturing) {
            // Nothing was pushed at the opening brace: push_object gathers the last n keys and
            // values already on the stack.
            m_stack.push_object(n);
            endValue();
        }
        return true;
    }
    bool on_array_begin(bj::error_code &)
    {
        ++m_depth;
        return true;
    }
    bool on_array_end(std::size_t n, bj::error_code &)
    {
        --m_depth;
        if (m_capturing) {
            m_stack.push_array(n);
            endValue();
        }
        return true;
    }

    bool on_key_part(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (m_capturing) {
            m_stack.push_chars(s);
        } else if (m_depth == 1) {
            // n counts the key's characters so far, this part included, so it equals the part's
            // size on the first part. A key split as "er" and "ror" clears at n = 2, then on_key
            // appends at n = 5.
            if (n == s.size())
                m_key.clear();
            m_key.append(s.data(), s.size());
        }
        return true;
    }
    bool on_key(bj::string_view s, std::size_t n, bj::error_code &)
    {
        if (m_capturing) {
            m_stack.push_key(s);
            return true;
        }
        // An "error" key inside a nested object, or in the objects of a top-level array, sits
        // deeper than 1 and is passed over.
        if (m_depth != 1)
            return true;
        if (n == s.size())
            m_key.clear();
        m_key.append(s.data(), s.size());
        if (m_key == "error") {
            m_capturing = true;
            // A value_stack must be reset before a new top-level value is built on it.
            m_stack.reset();
        }
        return true;
    }

    bool on_string_part(bj::string_view s, std::size_t, bj::error_code &)
    {
        if (m_capturing)
            m_stack.push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t, bj::error_code &)
    {
        if (m_capturing) {
            m_stack.push_string(s);
            endValue();
        }
        return true;
    }
    bool on_number_part(bj::string_view, bj::error_code &) { return true; }
    bool on_int64(int64_t v, bj::string_view, bj::error_code &)
    {
        return scalar([&] { m_stack.push_int64(v); });
    }
    bool on_uint64(uint64_t v, bj::string_view, bj::error_code &)
    {
        return scalar([&] { m_stack.push_uint64(v); });
    }
    bool on_double(double v, bj::string_view, bj::error_code &)
    {
        return scalar([&] { m_stack.push_double(v); });
    }
    bool on_bool(bool v, bj::error_code &)
    {
        return scalar([&] { m_stack.push_bool(v); });
    }
    bool on_null(bj::error_code &)
    {
        return scalar([&] { m_stack.push_null(); });
    }
    bool on_comment_part(bj::string_view, bj::error_code &) { return true; }
    bool on_comment(bj::string_view, bj::error_code &) { return true; }

private:
    template <typename F> bool scalar(F push)
    {
        if (m_capturing) {
            push();
            endValue();
        }
        return true;
    }
    // The member's value is complete once the parser is back in the top object.
    void endValue()
    {
        // Values nested inside the member also arrive here, at depth 2 or more, and stay on the
        // stack for their container.
        if (m_depth != 1)
            return;
        found = m_stack.release();
        m_capturing = false;
    }

    int m_depth = 0;
    std::string m_key;
    bool m_capturing = false;
    bj::value_stack m_stack;
};

// The "error" member of a body that is not whole JSON: its start may hold one.
std::optional<bj::value> leadingErrorMember(const QString &body)
{
    const QByteArray text = body.toUtf8();
    bj::basic_parser<LeadingErrorHandler> parser(json::parseOptions());
    bj::error_code ec;
    // The true says more text may follow, so the end of a cut body is no error and a number at the
    // very end is not taken as complete: {"error":40 yields nothing. ec is not read, since a
    // member completed before a syntax error still stands.
    parser.write_some(true, text.constData(), size_t(text.size()), ec);
    return std::move(parser.handler().found);
}

// The body's "error" member, when the body is a JSON object that has one.
std::optional<json::bj::value> errorMember(const QString &body)
{
    json::bj::value parsed;
    try {
        parsed = json::parse(body);
    } catch (const json::FormatError &) {
        return leadingErrorMember(body);
    }
    const json::bj::object *o = parsed.if_object();
    const json::bj::value *error = o ? o->if_contains("error") : nullptr;
    if (!error)
        return std::nullopt;
    // Copied out, because the pointer leads into `parsed`, which ends with this call.
    return *error;
}

// Rules 1 and 2: the text the body's "error" gives, if any.
std::optional<QString> fromErrorMember(const QString &body)
{
    const std::optional<json::bj::value> member = errorMember(body);
    if (!member)
        return std::nullopt;
    const json::bj::value *error = &*member;
    // An empty text still returns a filled optional, so it counts as an answer and the later rules
    // are not tried.
    if (const json::bj::string *s = error->if_string())
        return json::toQString(*s);
    const json::bj::object *eo = error->if_object();
    const json::bj::value *fields = eo ? eo->if_contains("fieldErrors") : nullptr;
    if (!fields || !fields->is_object())
        return std::nullopt;
    QStringList parts;
    // {"fieldErrors":{"name":["Required","Too short"],"age":[]}} gives "name: Required": later
    // messages are dropped and an empty list adds nothing.
    for (const auto &member : fields->get_object()) {
        const json::bj::array *messages = member.value().if_array();
        if (!messages || messages->empty())
            continue;
        parts << json::toQString(member.key()) + QStringLiteral(": ") + json::textForm(messages->front());
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Members are initialized in the order they are declared, so the message is made from m_body after
// the move, not from the emptied parameter. m_what keeps the bytes what() points to alive as long
// as the exception.
ApiException::ApiException(int statusCode, QString body)
    : m_statusCode(statusCode), m_body(std::move(body)), m_friendly(friendlyMessageFor(m_statusCode, m_body)),
      m_what(m_friendly.toStdString())
{}

// The QMap sorts by field name, whereas the friendly message keeps the order received.
QMap<QString, QString> ApiException::fieldErrors() const
{
    QMap<QString, QString> out;
    const std::optional<json::bj::value> error = errorMember(m_body);
    const json::bj::object *eo = error ? error->if_object() : nullptr;
    const json::bj::value *fields = eo ? eo->if_contains("fieldErrors") : nullptr;
    if (!fields || !fields->is_object())
        return out;
    for (const auto &member : fields->get_object()) {
        const json::bj::array *messages = member.value().if_array();
        if (messages && !messages->empty())
            out.insert(json::toQString(member.key()), json::textForm(messages->front()));
    }
    return out;
}

QString ApiException::friendlyMessageFor(int statusCode, const QString &body)
{
    if (std::optional<QString> text = fromErrorMember(body))
        return *text;
    switch (statusCode) {
    case 401:
        return QStringLiteral("Session expired. Please log in again.");
    case 403:
        return QStringLiteral("You do not have permission to do that.");
    case 404:
        return QStringLiteral("Not found.");
    default:
        break;
    }
    // Reached by statuses without a fixed text, even when the body is JSON: a 500 with
    // {"error":{"code":5}} shows that JSON as it stands.
    if (!body.isEmpty())
        return body;
    return QStringLiteral("Request failed (%1)").arg(statusCode);
}

} // namespace tandivo
