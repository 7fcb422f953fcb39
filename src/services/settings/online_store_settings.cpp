/*
 * Converts the online store settings from JSON, builds the body for a save, and words a job's
 * counts for display. The key and the secret travel one way: typed values go out, but only flags
 * saying they are stored come back.
 */
#include "services/settings/online_store_settings.h"

#include "services/settings/write_only_secret.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <QStringList>

namespace tandivo {

namespace bj = boost::json;

OnlineStoreSettings OnlineStoreSettings::fromJson(const bj::object &o)
{
    OnlineStoreSettings s;
    s.wooEnabled = json::flagIfTrue(o, "wooEnabled");
    s.wooUrl = json::textFormOrNull(o, "wooUrl").value_or(QString());
    s.hasWooKey = json::flagIfTrue(o, "hasWooKey");
    s.hasWooSecret = json::flagIfTrue(o, "hasWooSecret");
    // Stays optional, so that "no import recorded" can be told from a text.
    s.lastOrderSync = json::textFormOrNull(o, "lastOrderSync");
    return s;
}

bj::object OnlineStoreEntries::body() const
{
    bj::object body;
    body["wooEnabled"] = wooEnabled;
    body["wooUrl"] = json::toJsonString(wooUrl.trimmed());
    // Left out when not typed, whereas an emptied address above is still sent as an empty string.
    putTypedSecret(body, "wooKey", wooKey);
    putTypedSecret(body, "wooSecret", wooSecret);
    return body;
}

QString jobReport(const QString &label, const bj::object &answer)
{
    QStringList entries;
    // The keys are shown as the service names them, untranslated. An empty object leaves just the
    // label and ": ".
    for (const bj::key_value_pair &entry : answer)
        entries << json::textForm(entry.value()) + QLatin1Char(' ') + json::toQString(entry.key());
    return label + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
}

} // namespace tandivo
