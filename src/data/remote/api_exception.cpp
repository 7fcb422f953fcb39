#include "data/remote/api_exception.h"

#include "core/json.h"
#include "core/json_convert.h"

namespace tandivo {

namespace {

// The body's "error" member, when the body is a JSON object that has one.
std::optional<json::bj::value> errorMember(const QString &body)
{
    json::bj::value parsed;
    try {
        parsed = json::parse(body);
    } catch (const json::FormatError &) {
        return std::nullopt;
    }
    const json::bj::object *o = parsed.if_object();
    const json::bj::value *error = o ? o->if_contains("error") : nullptr;
    if (!error)
        return std::nullopt;
    return *error;
}

// Rules 1 and 2: the text the body's "error" gives, if any.
std::optional<QString> fromErrorMember(const QString &body)
{
    const std::optional<json::bj::value> member = errorMember(body);
    if (!member)
        return std::nullopt;
    const json::bj::value *error = &*member;
    if (const json::bj::string *s = error->if_string())
        return json::toQString(*s);
    const json::bj::object *eo = error->if_object();
    const json::bj::value *fields = eo ? eo->if_contains("fieldErrors") : nullptr;
    if (!fields || !fields->is_object())
        return std::nullopt;
    QStringList parts;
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

ApiException::ApiException(int statusCode, QString body)
    : m_statusCode(statusCode), m_body(std::move(body)), m_friendly(friendlyMessageFor(m_statusCode, m_body)),
      m_what(m_friendly.toStdString())
{}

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
    if (!body.isEmpty())
        return body;
    return QStringLiteral("Request failed (%1)").arg(statusCode);
}

} // namespace tandivo
