#pragma once

// An offer as the offers screen lists and edits it (GET "/promotions"), and a
// category it may cover. Read leniently, member by member, so that an offer
// the screen cannot fully read still shows: a member missing, null or of
// another kind reads as none (a number where an id is expected reads as its
// text). The till prices with Offer (offer.h), which is read strictly.

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::pricing {

struct Promotion
{
    QString id;
    QString name;
    // None when the offer has no such member (null reads as "").
    std::optional<QString> kind;
    std::optional<QString> scope;
    std::optional<double> value;
    std::optional<double> buyQty;
    std::optional<double> freeQty;
    std::optional<double> bundlePrice;
    std::optional<double> minSpend;
    std::optional<QString> categoryId;
    // The list's length counts even where an id does not read.
    QStringList productIds;
    // In the offset the service wrote them; none when not a date-time.
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    // None when missing or not a flag: neither stopped for the list nor
    // reopened by a save.
    std::optional<bool> active;
    // The service's own "running now".
    bool running = false;

    static Promotion fromJson(const json::bj::object &o);
    bool operator==(const Promotion &) const = default;
};

// A product category as the offer editor chooses from it ("/product-categories").
struct PromotionCategory
{
    QString id;
    QString name;

    static PromotionCategory fromJson(const json::bj::object &o);
    bool operator==(const PromotionCategory &) const = default;
};

} // namespace tandivo::pricing
