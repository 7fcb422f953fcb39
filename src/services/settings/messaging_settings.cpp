/*
 * Translates between the messaging tab's fields and the JSON the service reads and writes. Loading
 * turns the answer into texts and flags; saving builds a body from the typed entries, where plain
 * texts are always present while the port and the secrets may be left out. The same code also
 * builds the test e-mail and words the result of a catalogue sync.
 */
#include "services/settings/messaging_settings.h"

#include "services/settings/write_only_secret.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <QCoreApplication>

namespace tandivo {

namespace bj = boost::json;

namespace {

QString loadedText(const bj::object &o, std::string_view key)
{
    return json::textFormOrNull(o, key).value_or(QString());
}

// The key is written even when the text is empty, so clearing a field sends an empty string and
// not silence about it.
void putTrimmed(bj::object &body, std::string_view key, const QString &typed)
{
    body[key] = json::toJsonString(typed.trimmed());
}

} // namespace

MessagingSettings MessagingSettings::fromJson(const bj::object &o)
{
    MessagingSettings s;
    s.emailFromName = loadedText(o, "emailFromName");
    s.emailFrom = loadedText(o, "emailFrom");
    s.smtpHost = loadedText(o, "smtpHost");
    // A port sent as the number 587 becomes the text "587", which smtpPortOf turns back into a
    // number on saving.
    s.smtpPort = loadedText(o, "smtpPort");
    s.smtpUser = loadedText(o, "smtpUser");
    s.waPhoneId = loadedText(o, "waPhoneId");
    s.waTemplate = loadedText(o, "waTemplate");
    s.waTemplateLang = loadedText(o, "waTemplateLang");
    s.waCountryCode = loadedText(o, "waCountryCode");
    s.waCatalogId = loadedText(o, "waCatalogId");
    s.waVerifyToken = loadedText(o, "waVerifyToken");
    s.hasSmtpPass = json::flagIfTrue(o, "hasSmtpPass");
    s.hasWaToken = json::flagIfTrue(o, "hasWaToken");
    s.hasWaCatalogToken = json::flagIfTrue(o, "hasWaCatalogToken");
    s.emailConfigured = json::flagIfTrue(o, "emailConfigured");
    s.whatsappConfigured = json::flagIfTrue(o, "whatsappConfigured");
    s.catalogConfigured = json::flagIfTrue(o, "catalogConfigured");
    return s;
}

std::optional<qint64> smtpPortOf(const QString &typed)
{
    // The bytes need a name of their own: the string_view below points into them and would dangle
    // on a temporary.
    const QByteArray text = typed.trimmed().toUtf8();
    if (text.isEmpty())
        return std::nullopt;
    return json::parseWhole(std::string_view(text.constData(), size_t(text.size())));
}

bool portReads(const QString &typed)
{
    // smtpPortOf gives none for an empty field and for bad text alike, so emptiness is tested
    // first: "" and " 587 " pass, "58a" does not.
    return typed.trimmed().isEmpty() || smtpPortOf(typed).has_value();
}

bj::object MessagingEntries::body() const
{
    bj::object body;
    putTrimmed(body, "emailFromName", emailFromName);
    putTrimmed(body, "emailFrom", emailFrom);
    putTrimmed(body, "smtpHost", smtpHost);
    // Text that is no whole number leaves the key out without any sign, so portReads has to be
    // asked before the body is built if the user is to be told.
    if (const std::optional<qint64> port = smtpPortOf(smtpPort))
        body["smtpPort"] = *port;
    putTrimmed(body, "smtpUser", smtpUser);
    // The loaded settings hold only hasSmtpPass, never the password, so an untouched field is
    // empty. Sent through putTrimmed it would go out as an empty password; putTypedSecret leaves
    // the key out.
    putTypedSecret(body, "smtpPass", smtpPass);
    putTypedSecret(body, "waToken", waToken);
    putTrimmed(body, "waPhoneId", waPhoneId);
    putTrimmed(body, "waTemplate", waTemplate);
    putTrimmed(body, "waTemplateLang", waTemplateLang);
    putTrimmed(body, "waCountryCode", waCountryCode);
    putTrimmed(body, "waCatalogId", waCatalogId);
    putTypedSecret(body, "waCatalogToken", waCatalogToken);
    // This token was loaded into its field in full, so it is sent like the plain texts, even when
    // empty.
    putTrimmed(body, "waVerifyToken", waVerifyToken);
    return body;
}

bj::object testEmailBody(const QString &to)
{
    // Only the recipient varies; the subject and the text are fixed and, unlike the sync message,
    // not translated.
    return bj::object{
        {"to", json::toJsonString(to.trimmed())},
        {"subject", "Test email from Tandivo"},
        {"html", "<p>This is a test email. Your email sending is configured correctly. \xF0\x9F\x8E\x89</p>"},
    };
}

CatalogSync CatalogSync::fromJson(const bj::object &o)
{
    CatalogSync sync;
    // The count stays text because it is only shown; a missing or null one reads as "0".
    sync.synced = json::textFormOrNull(o, "synced").value_or(QStringLiteral("0"));
    sync.warning = json::textFormOrNull(o, "warning");
    return sync;
}

QString CatalogSync::message() const
{
    QString text =
        QCoreApplication::translate("CatalogSync", "Synced %1 product(s) to WhatsApp catalog.").arg(synced);
    // Added after arg() has run, so a "%1" inside the warning is left as it was sent.
    if (warning)
        text += QLatin1Char('\n') + *warning;
    return text;
}

} // namespace tandivo
