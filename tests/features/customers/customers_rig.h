#pragma once

// A screen rig with a signed-in user of a given role and a customer book on
// the in-process stand-in: three customers, the tiers Retail and Wholesale,
// and saves that answer with the saved customer.

#include "confirm_answer.h"
#include "signed_in_rig.h"

#include <boost/json.hpp>

#include <QLabel>

namespace tandivo::test {

inline const std::string kBook = R"([
  {"id":"c1","name":"Kwame Mensah","type":"Individual","phone":"0241112222","mobile":null,
   "whatsappNumber":"0241112222","email":"kwame@example.com","city":"Tema","region":"Greater Accra",
   "creditLimit":1500,"pricingCategoryId":"t-w"},
  {"id":"c2","name":"Makola Traders Ltd","type":"Company","companyName":"Makola Traders Ltd",
   "phone":"0302223344","city":"Accra","creditLimit":0},
  {"id":"c3","name":"Yaw Boateng","creditLimit":"0"}
])";
inline const std::string kTiers = R"([{"id":"t-r","name":" Retail "},{"id":"t-w","name":"Wholesale"}])";

struct CustomersRig : SignedInRig
{
    explicit CustomersRig(const QString &role = QStringLiteral("MANAGER")) : SignedInRig(role)
    {
        server.reply("GET", "/customers", Reply::json(kBook));
        server.reply("GET", "/pricing-categories", Reply::json(kTiers));
        // A save answers with what was sent, under an id.
        const auto echo = [](const RecordedRequest &r, const std::string &id, int status) {
            boost::json::object o = r.json().as_object();
            o["id"] = id;
            return Reply::of(o, status);
        };
        server.route("POST", "/customers",
                     [echo](const RecordedRequest &r) { return echo(r, "c-new", 201); });
        server.route("PUT", "^/customers/.+$", [echo](const RecordedRequest &r) {
            return echo(r, r.path.substr(std::string("/customers/").size()), 200);
        });
    }
    // The body of the last request of that method and path, as sent.
    std::string lastBody(const std::string &method, const std::string &path = "/customers") const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? std::string() : sent.back().body;
    }
    int saves() const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == "POST" || r.method == "PUT" ? 1 : 0;
        return n;
    }
    QString text(const char *labelName) const { return child<QLabel>(labelName)->text(); }
};

} // namespace tandivo::test
