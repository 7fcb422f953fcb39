/*
 * Answers offer, category and voucher requests from three JSON arrays that belong to the desk.
 * Building a desk registers its handlers on the server; from then on a read returns the array as
 * it stands, and a write changes it, so a later read shows the write. Ending an offer or a voucher
 * marks the record instead of removing it. The handlers hold the desk's address, so it has to stay
 * in place while the server can call them.
 */
#pragma once

// The offers and vouchers endpoints on the in-process stand-in, kept in
// memory: what the screens read, and what they wrote, as the service would
// hold it. Handlers run on the server's threads, hence the mutex.

#include "standin_server.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <mutex>
#include <string>

namespace tandivo::test {

struct PricingDesk
{
    std::mutex mutex;
    boost::json::array promotions;
    boost::json::array vouchers;
    boost::json::array categories;
    // One counter numbers offers and vouchers together: after one new offer, the first voucher is
    // CODE2.
    int made = 0;

    explicit PricingDesk(StandinServer &server)
    {
        namespace bj = boost::json;
        // The array is captured by reference, so a reply shows what it holds when the request
        // comes, including what a setter put there after registration.
        const auto list = [this](bj::array &which) {
            return [this, &which](const RecordedRequest &) {
                std::lock_guard lock(mutex);
                return Reply::of(which);
            };
        };
        server.route("GET", "/promotions", list(promotions));
        server.route("GET", "/product-categories", list(categories));
        server.route("GET", "/vouchers", list(vouchers));
        server.route("GET", "/promotions/active", [this](const RecordedRequest &) {
            std::lock_guard lock(mutex);
            bj::array out;
            for (const bj::value &o : promotions) {
                // The active flag alone decides; the dates are not looked at.
                if (o.as_object().at("active").as_bool())
                    out.push_back(o);
            }
            return Reply::of(out);
        });
        server.route("POST", "/promotions", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            bj::object o = r.json().as_object();
            o["id"] = "promo-" + std::to_string(++made);
            promotions.push_back(o);
            return Reply::of(o, 201);
        });
        server.route("PUT", "^/promotions/[^/]+$", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            const std::string id = r.path.substr(std::string("/promotions/").size());
            for (bj::value &o : promotions) {
                if (o.as_object().at("id").as_string() == id) {
                    bj::object changed = r.json().as_object();
                    // The body replaces the whole record, so the id from the path is put back;
                    // without it the next lookup by id would fail.
                    changed["id"] = id;
                    o = changed;
                    return Reply::of(o);
                }
            }
            return Reply::json(R"({"error":"No such offer."})", 404);
        });
        // The pattern also takes an id with a slash in it, such as a/b, since the path is matched
        // decoded.
        server.route("DELETE", "^/promotions/.+$", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            const std::string id = r.path.substr(std::string("/promotions/").size());
            for (bj::value &o : promotions) {
                if (o.as_object().at("id").as_string() == id)
                    o.as_object()["active"] = false;
            }
            return Reply::empty();
        });
        server.route("POST", "/vouchers", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            const bj::object body = r.json().as_object();
            bj::array issued;
            for (int64_t i = 0; i < body.at("count").as_int64(); ++i) {
                bj::object v = body;
                // The count describes the batch, so it is not kept on a voucher.
                v.erase("count");
                const std::string code = "CODE" + std::to_string(++made);
                v["id"] = "v-" + code;
                v["code"] = code;
                v["state"] = "ready";
                vouchers.push_back(v);
                issued.push_back(v);
            }
            return Reply::of(issued, 201);
        });
        server.route("POST", "^/vouchers/.+/void$", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            const std::string prefix = "/vouchers/";
            // The 5 is the length of "/void": from /vouchers/v1/void, 17 characters, 17 - 10 - 5
            // leaves 2, which is "v1".
            const std::string id = r.path.substr(prefix.size(), r.path.size() - prefix.size() - 5);
            for (bj::value &v : vouchers) {
                if (v.as_object().at("id").as_string() == id)
                    v.as_object()["state"] = "cancelled";
            }
            return Reply::empty();
        });
    }

    void setVouchers(const QString &jsonArray)
    {
        std::lock_guard lock(mutex);
        vouchers = json::parse(jsonArray).as_array();
    }
    void setPromotions(const QString &jsonArray)
    {
        std::lock_guard lock(mutex);
        promotions = json::parse(jsonArray).as_array();
    }
    void setCategories(const QString &jsonArray)
    {
        std::lock_guard lock(mutex);
        categories = json::parse(jsonArray).as_array();
    }
};

} // namespace tandivo::test
