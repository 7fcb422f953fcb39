/*
 * Turns audit JSON into entries and filter kinds, and renders their display texts.
 * AuditEntry::fromJson() walks an object once and sends the often repeated texts through a
 * per-thread cache, the rest through auditText(). subtitle() and label() put their text together
 * from the stored fields on each call, while auditLook() sorts an action by its prefix or content
 * and keeps no state.
 */
#include "services/settings/audit_entry.h"

#include "core/iso_time.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QLocale>

#include <string>
#include <string_view>
#include <unordered_map>

namespace tandivo {

namespace bj = boost::json;

namespace {

const QString kAuditSeparator = QStringLiteral("  \u00b7  ");

// Any value as text: a string as it is, null or missing as "", else its JSON form.
QString auditText(const bj::value *v)
{
    if (!v || v->is_null())
        return QString();
    if (v->is_string())
        return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
    return json::textForm(*v);
}

QString auditText(const bj::object &o, std::string_view key)
{
    return auditText(o.if_contains(key));
}

// The action, user and role repeat across a log of thousands of entries:
// each distinct text is made once per reading thread and shared, which
// spares an allocation and a conversion per entry (and their frees).
class RepeatedTexts
{
public:
    // Hands out a QString that shares its buffer with the cached one, so a repeat costs a lookup
    // and no allocation. Values that are not strings bypass the cache and are converted each time.
    QString text(const bj::value *v)
    {
        if (!v || !v->is_string())
            return auditText(v);
        const std::string_view bytes(v->get_string());
        if (const auto known = m_texts.find(bytes); known != m_texts.end())
            return known->second;
        // Bounds the cache: at 512 texts it starts over from empty. Entries already made keep
        // their texts, since each QString holds its own reference to the shared buffer.
        if (m_texts.size() >= kMost)
            m_texts.clear();
        return m_texts.emplace(std::string(bytes), auditText(v)).first->second;
    }

private:
    // is_transparent, together with std::equal_to<>, lets find() take the string_view as it is;
    // without it each lookup would need a std::string.
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr size_t kMost = 512;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

} // namespace

AuditEntry AuditEntry::fromJson(const bj::object &o)
{
    thread_local RepeatedTexts repeated;
    AuditEntry e;
    const bj::value *createdAt = nullptr;
    // One pass over the members, not a lookup per key.
    for (const bj::key_value_pair &member : o) {
        const std::string_view key = member.key();
        const bj::value *v = &member.value();
        if (key == "action")
            e.action = repeated.text(v);
        else if (key == "summary")
            e.summary = auditText(v);
        else if (key == "userName")
            e.userName = repeated.text(v);
        else if (key == "role") {
            // A null role must stay none: auditText() would turn it into "", and subtitle() would
            // then print " ()".
            if (!v->is_null())
                e.role = repeated.text(v);
        } else if (key == "createdAt")
            createdAt = v;
    }
    if (createdAt && createdAt->is_string()) {
        const bj::string &text = createdAt->get_string();
        if (const std::optional<IsoTime> t = readIsoTime(QString::fromUtf8(text.data(), qsizetype(text.size()))))
            e.createdAt = toDateTime(*t);
    }
    return e;
}

QString AuditEntry::subtitle() const
{
    QString out = userName;
    if (role)
        out += QStringLiteral(" (") + *role + QLatin1Char(')');
    if (createdAt)
        out += kAuditSeparator + auditTimeText(*createdAt);
    out += kAuditSeparator + action;
    return out;
}

AuditActionKind AuditActionKind::fromJson(const bj::object &o)
{
    return AuditActionKind{auditText(o, "action"), json::numberOr(o, "count", 0)};
}

QString AuditActionKind::label() const
{
    // Adding 0.0 turns -0.0 into 0.0, so the label shows no minus sign on zero.
    std::string n = json::formatDouble(count + 0.0);
    // The size test keeps n.size() - 2 from wrapping on a short text. "12.0" becomes "12", while
    // "2.5" stays.
    if (n.size() > 2 && n.compare(n.size() - 2, 2, ".0") == 0)
        n.resize(n.size() - 2);
    return action + QStringLiteral(" (") + QString::fromStdString(n) + QLatin1Char(')');
}

AuditLook auditLook(const QString &action)
{
    // The order matters: "shift.close" must be tested before "shift.", and "user.delete" is a
    // removal because that test precedes "user.".
    if (action.startsWith(QStringLiteral("price.")))
        return AuditLook::price;
    if (action.startsWith(QStringLiteral("sale.refund")))
        return AuditLook::refund;
    if (action.contains(QStringLiteral("delete")) || action.contains(QStringLiteral("remove")))
        return AuditLook::removal;
    if (action.startsWith(QStringLiteral("shift.close")))
        return AuditLook::shiftClose;
    if (action.startsWith(QStringLiteral("shift.")))
        return AuditLook::shift;
    if (action.startsWith(QStringLiteral("user.")))
        return AuditLook::user;
    return AuditLook::other;
}

QString auditTimeText(const QDateTime &at)
{
    // The C locale keeps the month names English whatever the system language is.
    return QLocale::c().toString(at.toLocalTime(), QStringLiteral("d MMM yyyy, HH:mm"));
}

} // namespace tandivo
