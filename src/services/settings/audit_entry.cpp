#include "services/settings/audit_entry.h"

#include "core/iso_time.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QLocale>

namespace tandivo {

namespace bj = boost::json;

namespace {

const QString kAuditSeparator = QStringLiteral("  \u00b7  ");

// Any value as text: a string as it is, null or missing as "", else its JSON form.
QString auditText(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return QString();
    if (v->is_string())
        return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
    return json::textForm(*v);
}

} // namespace

AuditEntry AuditEntry::fromJson(const bj::object &o)
{
    AuditEntry e;
    e.action = auditText(o, "action");
    e.summary = auditText(o, "summary");
    e.userName = auditText(o, "userName");
    if (const bj::value *role = o.if_contains("role"); role && !role->is_null())
        e.role = auditText(o, "role");
    if (const bj::value *at = o.if_contains("createdAt"); at && at->is_string()) {
        const QString text = auditText(o, "createdAt");
        if (const std::optional<IsoTime> t = readIsoTime(text))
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
    std::string n = json::formatDouble(count + 0.0);
    if (n.size() > 2 && n.compare(n.size() - 2, 2, ".0") == 0)
        n.resize(n.size() - 2);
    return action + QStringLiteral(" (") + QString::fromStdString(n) + QLatin1Char(')');
}

AuditLook auditLook(const QString &action)
{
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
    return QLocale::c().toString(at.toLocalTime(), QStringLiteral("d MMM yyyy, HH:mm"));
}

} // namespace tandivo
