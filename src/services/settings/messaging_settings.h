#pragma once

// The service's e-mail (SMTP) and WhatsApp configuration as the messaging
// tab reads and writes it. The three secrets (the SMTP password, the
// WhatsApp access and catalogue tokens) are write-only: the answer says only
// whether each is stored. The webhook verify token is no such secret: it is
// read, shown obscured and sent back on every save.
//
//     const MessagingSettings held = MessagingSettings::fromJson(answer);
//     MessagingEntries typed = ...the tab's fields...;
//     if (const std::optional<boost::json::object> body = typed.body())
//         co_await service.save(*body);

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace tandivo {

struct MessagingSettings
{
    QString emailFromName;
    QString emailFrom;
    QString smtpHost;
    QString smtpPort; // as text, for its field
    QString smtpUser;
    QString waPhoneId;
    QString waTemplate;
    QString waTemplateLang;
    QString waCountryCode;
    QString waCatalogId;
    QString waVerifyToken;
    bool hasSmtpPass = false;
    bool hasWaToken = false;
    bool hasWaCatalogToken = false;
    bool emailConfigured = false;
    bool whatsappConfigured = false;
    bool catalogConfigured = false;

    // Texts are the values' text forms (empty when missing or null); a flag
    // is true only for the JSON value true.
    static MessagingSettings fromJson(const boost::json::object &o);
};

// What the tab's fields hold when Save is pressed, as typed.
struct MessagingEntries
{
    QString emailFromName;
    QString emailFrom;
    QString smtpHost;
    QString smtpPort;
    QString smtpUser;
    QString smtpPass;
    QString waToken;
    QString waPhoneId;
    QString waTemplate;
    QString waTemplateLang;
    QString waCountryCode;
    QString waCatalogId;
    QString waCatalogToken;
    QString waVerifyToken;

    // The PUT body: every text trimmed; "smtpPort" only for a whole number,
    // sent as that number; each secret only when typed (write_only_secret.h).
    boost::json::object body() const;
};

// The port as it is sent: none for an empty field; none as well for text
// that is no whole number (portReads tells the two apart).
std::optional<qint64> smtpPortOf(const QString &typed);
// False for text that is there but is no whole number: it must not be
// dropped silently, the field says so.
bool portReads(const QString &typed);

// The test e-mail to `to` (trimmed): "to", "subject" and "html".
boost::json::object testEmailBody(const QString &to);

// The catalogue sync's answer.
struct CatalogSync
{
    QString synced; // the count as sent; "0" when missing
    std::optional<QString> warning;

    static CatalogSync fromJson(const boost::json::object &o);
    // "Synced 12 product(s) to WhatsApp catalog." and the warning on a line of its own.
    QString message() const;
};

} // namespace tandivo
