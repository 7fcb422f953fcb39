// "/messaging/settings": the e-mail (SMTP) and WhatsApp configuration, and
// "/commerce/sync-catalog", the WhatsApp catalogue sync. The stand-in sends
// nothing anywhere: a sync counts the active products it would push.
#include "caller_rules.h"
#include "http_json.h"
#include "routes.h"
#include "service_config.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

// Names the one configuration that all three routes here read; the catalogue sync depends on what
// the settings route saved.
constexpr std::string_view kMessagingConfig = "messaging";

// Builds what a client may see of the configuration. The mail password, the WhatsApp token and the
// catalogue token are given only as "has..." flags; a new secret needs such a flag and must stay
// out of the publicMembers list.
bj::object messagingAnswer(const bj::object &config)
{
    bj::object out = publicMembers(config, {"emailFromName", "emailFrom", "smtpHost", "smtpUser", "waPhoneId",
                                            "waTemplate", "waTemplateLang", "waCountryCode", "waCatalogId",
                                            "waVerifyToken"});
    const bj::value *port = config.if_contains("smtpPort");
    // Null when no port is saved, so the member is there either way.
    out["smtpPort"] = port ? *port : bj::value(nullptr);
    out["hasSmtpPass"] = hasConfigText(config, "smtpPass");
    out["hasWaToken"] = hasConfigText(config, "waToken");
    out["hasWaCatalogToken"] = hasConfigText(config, "waCatalogToken");
    // The port and the sender's name and address do not count towards this flag.
    out["emailConfigured"] = hasConfigText(config, "smtpHost") && hasConfigText(config, "smtpUser") &&
                             hasConfigText(config, "smtpPass");
    out["whatsappConfigured"] = hasConfigText(config, "waToken") && hasConfigText(config, "waPhoneId");
    out["catalogConfigured"] =
        hasConfigText(config, "waCatalogId") && hasConfigText(config, "waCatalogToken");
    return out;
}

// The port of an update: absent is fine; present it must be a whole number
// from 1 to 65535. Answers 400 and gives false otherwise.
bool takePort(bj::object &next, const bj::object &update, httplib::Response &res)
{
    const bj::value *v = update.if_contains("smtpPort");
    if (!v)
        return true;
    // A number held as a double is refused, and so is a port written as text.
    if (v->is_int64() && v->get_int64() >= 1 && v->get_int64() <= 65535) {
        next["smtpPort"] = v->get_int64();
        return true;
    }
    if (v->is_uint64() && v->get_uint64() >= 1 && v->get_uint64() <= 65535) {
        // Saved as a signed number like in the branch above, so the stored port has one kind. The
        // range check makes the conversion lossless.
        next["smtpPort"] = int64_t(v->get_uint64());
        return true;
    }
    sendError(res, 400, "\"smtpPort\" must be a port number from 1 to 65535.");
    return false;
}

// Only an explicit false makes a product inactive; a missing "active", or one that is not a
// boolean, counts as active.
bool isActive(const bj::object &product)
{
    const bj::value *active = product.if_contains("active");
    return !(active && active->is_bool() && !active->get_bool());
}

} // namespace

void addMessagingSettingsRoutes(Routes &routes)
{
    SharedStore &store = routes.store();

    routes.get("/messaging/settings",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayConfigureServices(caller, res))
                       return;
                   // The configuration is copied out of the transaction, and the answer is built
                   // after it has ended.
                   const bj::object config =
                       store.transaction([](StandinStore &s) { return serviceConfig(s, kMessagingConfig); });
                   sendJson(res, messagingAnswer(config));
               });

    routes.put("/messaging/settings", [&store](const Caller &caller, const httplib::Request &req,
                                               httplib::Response &res) {
        if (!mayConfigureServices(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The settings must be an object.");
        if (!body)
            return;
        store.transaction([&](StandinStore &s) {
            // A working copy of the saved settings. The updates are written into it, and it
            // replaces the saved record only when all are accepted: a bad port leaves the texts of
            // the same request unsaved as well.
            bj::object next = serviceConfig(s, kMessagingConfig);
            // The || stops at the first refusal, so takePort does not run, or answer, after
            // takeTexts has refused.
            if (!takeTexts(next, *body,
                           {"emailFromName", "emailFrom", "smtpHost", "smtpUser", "smtpPass", "waToken",
                            "waPhoneId", "waTemplate", "waTemplateLang", "waCountryCode", "waCatalogId",
                            "waCatalogToken", "waVerifyToken"},
                           res) ||
                !takePort(next, *body, res))
                return;
            s.putRecord(kServiceConfigKind, next);
            sendJson(res, bj::object{{"ok", true}});
        });
    });

    routes.post("/commerce/sync-catalog", [&store](const Caller &caller, const httplib::Request &,
                                                   httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        store.transaction([&](StandinStore &s) {
            // Settings and products are read in the same transaction, so the check and the counts
            // belong to one state of the store.
            const bj::object config = serviceConfig(s, kMessagingConfig);
            // Only the catalogue's ID and token are needed here; the settings for sending messages
            // are not looked at.
            if (!hasConfigText(config, "waCatalogId") || !hasConfigText(config, "waCatalogToken")) {
                sendError(res, 409,
                          "The WhatsApp catalog is not set up: save its Catalog ID and token first.");
                return;
            }
            int64_t synced = 0;
            int64_t withoutImage = 0;
            for (const bj::value &p : s.records("product")) {
                const bj::object &product = p.as_object();
                // An inactive product enters neither count. With five products, one inactive and
                // two of the active ones without an image, "synced" is 4 and the warning speaks of
                // 2.
                if (!isActive(product))
                    continue;
                ++synced;
                if (!hasConfigText(product, "imageUrl"))
                    ++withoutImage;
            }
            bj::object answer{{"synced", synced}};
            // "warning" is left out altogether when each counted product has an image. Missing
            // images do not lower "synced".
            if (withoutImage > 0) {
                std::string warning = std::to_string(withoutImage);
                warning.append(" product(s) have no public image URL and show without a picture.");
                answer["warning"] = warning;
            }
            sendJson(res, answer);
        });
    });
}

} // namespace tandivo::standin
