#pragma once

// The service's connector to a WooCommerce online store as the online store
// tab reads and writes it: on or off, the store's address, and its REST API
// consumer key and secret, which are write-only (the answer says only
// whether each is stored).
//
//     const OnlineStoreSettings held = OnlineStoreSettings::fromJson(answer);
//     co_await service.save(typed.body());
//     SnackBar::show(this, jobReport(tr("Imported"), co_await service.importOrders()));

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace tandivo {

struct OnlineStoreSettings
{
    bool wooEnabled = false;
    QString wooUrl;
    bool hasWooKey = false;
    bool hasWooSecret = false;
    // When the service last imported the store's orders, as it wrote it.
    std::optional<QString> lastOrderSync;

    // Flags are true only for the JSON value true; "lastOrderSync" is any
    // value's text form, none when missing or null.
    static OnlineStoreSettings fromJson(const boost::json::object &o);
};

// What the tab holds when "Save settings" is pressed, as typed.
struct OnlineStoreEntries
{
    bool wooEnabled = false;
    QString wooUrl;
    QString wooKey;
    QString wooSecret;

    // The PUT body: the switch, the address trimmed, the key and the secret
    // only when typed; spaces alone leave the stored ones alone.
    boost::json::object body() const;
};

// A job's answer for the snack bar: the label, ": ", then each entry as its
// value, a space and its key, in the order of the answer, joined by ", "
// ("Imported: 3 orders, 1 skipped").
QString jobReport(const QString &label, const boost::json::object &answer);

} // namespace tandivo
