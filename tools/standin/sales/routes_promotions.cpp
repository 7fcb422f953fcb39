// Offers and vouchers as the back office sets them up: "/promotions" (list,
// create, change, stop), "/promotions/active" for the till, the products and
// categories the offer editor chooses from, and "/vouchers" (list, issue in a
// batch - once per "clientUuid" - and void).
#include "caller_rules.h"
#include "document_kinds.h"
#include "first_answer.h"
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <httplib.h>

#include <cmath>
#include <random>
#include <set>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kPromotion = "promotion";
constexpr std::string_view kVoucher = "voucher";

// Instants as ISO text in UTC compare as text once both carry milliseconds.
std::string withMillis(std::string iso)
{
    // Twenty characters ending in Z means whole seconds. Left alone, "10:00:00.500Z" would sort
    // before "10:00:00Z", because '.' is below 'Z' in ASCII; with ".000" put in at position 19 the
    // two compare in time order.
    if (iso.size() == 20 && iso.back() == 'Z')
        iso.insert(19, ".000");
    return iso;
}

// An offer runs when "active" is the boolean true and now lies between both instants, ends
// included. A missing start reads as "" and sorts before every time; a missing end also reads as
// "", so an offer needs an "endsAt" to count as running.
bool runsNow(const bj::object &o)
{
    const std::string now = withMillis(isoUtc(nowSeconds()));
    const std::string from = withMillis(textMember(o, "startsAt").value_or(""));
    const std::string to = withMillis(textMember(o, "endsAt").value_or(""));
    const bj::value *active = o.if_contains("active");
    return active && active->is_bool() && active->get_bool() && from <= now && now <= to;
}

// Works on a copy and adds "running" for the answer. The flag depends on the clock, so it is
// worked out at each showing and offerRecord strips it before a save.
bj::object shownOffer(bj::object o)
{
    o["running"] = runsNow(o);
    return o;
}

// The state is derived from the record and the clock, and the first match wins: a voucher that is
// both used up and past its date reads "expired". Listing, voiding, checking and redeeming all
// rely on this one function.
std::string voucherState(const bj::object &v)
{
    if (v.contains("cancelledAt"))
        return "cancelled";
    const std::optional<std::string> expires = textMember(v, "expiresAt");
    if (expires && withMillis(*expires) < withMillis(isoUtc(nowSeconds())))
        return "expired";
    // A gift card is used once its balance reaches 0, while a discount code has no balance of its
    // own from issuing and is used once "usedAt" is set.
    const bj::value *balance = v.if_contains("balance");
    if (balance && balance->is_number() && balance->to_number<double>() <= 0)
        return "used";
    if (v.contains("usedAt"))
        return "used";
    return "ready";
}

std::string newCode(std::mt19937 &random)
{
    // I, O, 0 and 1 are absent, which avoids characters that are easily confused when read aloud
    // or typed.
    static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Both bounds are inclusive. The array holds 32 characters and the closing null, so sizeof is
    // 33 and the last index is 33 - 2 = 31; with - 1 the null could end up in a code.
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    std::string code;
    for (int i = 0; i < 8; ++i)
        code += kLetters[pick(random)];
    return code;
}

// The offer as stored: the body's keys, the id and whether it is on.
bj::object offerRecord(const bj::object &body, const std::string &id, bool active)
{
    // Starts from the whole body, so keys this code does not know are stored too. The id and
    // "active" are set after the copy, so the caller's decision replaces whatever the body holds
    // for them.
    bj::object o = body;
    o.erase("running");
    o["id"] = id;
    o["active"] = active;
    return o;
}

// On false the error has been sent already, so callers just return. Only the name and the kind are
// checked here.
bool validOffer(const bj::object &body, httplib::Response &res)
{
    if (trimmedText(textMember(body, "name").value_or("")).empty()) {
        sendError(res, 400, "The offer needs a name.");
        return false;
    }
    static const std::set<std::string> kinds{"PERCENT_OFF", "AMOUNT_OFF", "SPECIAL_PRICE", "MULTIBUY",
                                             "BASKET"};
    // A missing kind reads as "", which is not in the set, so it is refused as unknown.
    if (!kinds.count(textMember(body, "kind").value_or(""))) {
        sendError(res, 400, "Unknown kind of offer.");
        return false;
    }
    return true;
}

// The stored categories, then those that only products name, each id once:
// read from a snapshot as written, the catalogue runs to 100,000 products.
StreamedJson::NextElement categoryRows(std::shared_ptr<StoreReader> reader)
{
    // Both statements belong to the reader, which is why the function returned below captures the
    // shared pointer next to the references: they stay usable for as long as rows are being drawn.
    Statement &categories = reader->records("product_category");
    Statement &products = reader->records("product");
    // Each call appends at most one element to `out` and returns true, or returns false at the
    // end. The lambda is mutable because `seen` and `onProducts` carry the progress from one call
    // to the next.
    return [reader, &categories, &products, seen = std::set<std::string>(),
            onProducts = false](std::string &out) mutable {
        // The flag keeps later calls from stepping the categories again once they have run out.
        while (!onProducts && categories.step()) {
            const std::string_view text = categories.textView(0);
            const bj::object c = tandivo::json::asObject(tandivo::json::parse(text), "stored category");
            // Stored categories come first, so their full record wins over the bare id and name a
            // product carries. With a stored category "c1", a product naming "c1" adds nothing.
            if (seen.insert(textMember(c, "id").value_or("")).second) {
                out += text;
                return true;
            }
        }
        onProducts = true;
        while (products.step()) {
            const bj::value p = tandivo::json::parse(products.textView(0));
            // Products that are not objects, or whose category is missing or not an object, add no
            // row.
            const bj::value *c = p.is_object() ? p.get_object().if_contains("category") : nullptr;
            if (!c || !c->is_object())
                continue;
            const std::string id = textMember(c->get_object(), "id").value_or("");
            // A category without an id cannot be chosen, so it is passed over. The insert both
            // tests for and records the id, so a thousand products in one category yield one row.
            if (!id.empty() && seen.insert(id).second) {
                out += tandivo::json::writeJson(bj::object{{"id", id}, {"name", c->get_object().at("name")}});
                return true;
            }
        }
        return false;
    };
}

void addCatalogueReads(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/products", [&store, &streams = routes.streams()](const Caller &, const httplib::Request &req,
                                                                  httplib::Response &res) {
        // A reader is made for each request, so parallel listings do not share a position in the
        // rows.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(storedRows(reader, reader->records("product")));
        sendStreamed(res, std::move(answer));
    });
    routes.get("/product-categories",
               [&store, &streams = routes.streams()](const Caller &, const httplib::Request &req,
                                                     httplib::Response &res) {
                   auto reader = std::make_shared<StoreReader>(store.file());
                   auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
                   answer->list(categoryRows(reader));
                   sendStreamed(res, std::move(answer));
               });
}

void addPromotionWrites(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post(
        "/promotions", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
            // The right is checked before the body is read. mayManageBusiness sends its own
            // refusal, as do readJsonObject and validOffer, so the handler has nothing left to
            // answer when one of them fails.
            if (!mayManageBusiness(caller, res))
                return;
            const std::optional<bj::object> body = readJsonObject(req, res, "The offer must be an object.");
            if (!body || !validOffer(*body, res))
                return;
            const bj::object saved = store.transaction([&](StandinStore &s) {
                // The id joins the next count to the time in seconds: with 4 offers stored it
                // begins "promo-5-". Stopping an offer keeps its record, so the count does not
                // drop. The count and the write share the transaction.
                const std::string id = "promo-" + std::to_string(s.records(kPromotion).size() + 1) + "-" +
                                       std::to_string(nowSeconds());
                bj::object o = offerRecord(*body, id, true);
                s.putRecord(kPromotion, o);
                return o;
            });
            // The stored record goes out through shownOffer, so the answer has "running" although
            // the store does not.
            sendJson(res, shownOffer(saved), 201);
        });
    routes.put("/promotions/([^/]+)", [&store](const Caller &caller, const httplib::Request &req,
                                               httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The offer must be an object.");
        if (!body || !validOffer(*body, res))
            return;
        const std::string id = req.matches[1];
        // The return type is spelled out because the lambda returns either nothing or an object;
        // an empty result becomes the 404 after the transaction.
        const std::optional<bj::object> saved =
            store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
                const std::optional<bj::object> old = s.record(kPromotion, id);
                if (!old)
                    return std::nullopt;
                // A change never turns a stopped offer back on.
                const bj::value *wasOn = old->if_contains("active");
                // An offer stays on only if it was on and the body does not say false. Was on,
                // body silent: on. Was on, body false: off. Was off, body true: still off.
                const bj::value *on = body->if_contains("active");
                const bool active = wasOn && wasOn->is_bool() && wasOn->get_bool() &&
                                    (!on || !on->is_bool() || on->get_bool());
                bj::object o = offerRecord(*body, id, active);
                s.putRecord(kPromotion, o);
                return o;
            });
        if (!saved)
            sendError(res, 404, "No such offer.");
        else
            sendJson(res, shownOffer(*saved));
    });
    routes.del("/promotions/([^/]+)",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   const std::string id = req.matches[1];
                   // Deleting only clears "active" and keeps the record, so the offer still
                   // appears in "/promotions" but no longer passes runsNow.
                   const bool found = store.transaction([&](StandinStore &s) {
                       std::optional<bj::object> o = s.record(kPromotion, id);
                       if (!o)
                           return false;
                       (*o)["active"] = false;
                       s.putRecord(kPromotion, *o);
                       return true;
                   });
                   if (!found)
                       sendError(res, 404, "No such offer.");
                   else
                       sendJson(res, bj::object{{"id", id}, {"active", false}});
               });
}

void addVoucherRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/vouchers", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        bj::array out;
        // The state is worked out for each voucher as it is listed, because one can expire without
        // its record changing.
        for (const bj::value &v : store.transaction([](StandinStore &s) { return s.records(kVoucher); })) {
            bj::object o = v.as_object();
            o["state"] = voucherState(o);
            out.push_back(std::move(o));
        }
        sendJson(res, out);
    });
    routes.post("/vouchers", [&store](const Caller &caller, const httplib::Request &req,
                                      httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The vouchers must be an object.");
        if (!body)
            return;
        const std::string kind = textMember(*body, "kind").value_or("");
        const bj::value *valueField = body->if_contains("value");
        // A missing value, or one that is not a number, becomes 0 and is refused by the check
        // below.
        const double value = valueField && valueField->is_number() ? valueField->to_number<double>() : 0;
        const bj::value *countField = body->if_contains("count");
        // Without a count, one voucher is issued.
        const int64_t count = countField && countField->is_int64() ? countField->as_int64() : 1;
        if (kind != "BALANCE" && kind != "DISCOUNT") {
            sendError(res, 400, "\"kind\" must be BALANCE or DISCOUNT.");
            return;
        }
        if (value <= 0) {
            sendError(res, 400, "\"value\" must be above 0.");
            return;
        }
        // The upper limit bounds the work done inside one transaction, as each voucher is a write
        // of its own.
        if (count < 1 || count > 200) {
            sendError(res, 400, "\"count\" must be from 1 to 200.");
            return;
        }
        // Seeded once per request and used by reference in `issue`, so the codes of a batch follow
        // each other in one random sequence.
        std::mt19937 random{std::random_device{}()};
        const auto issue = [&](StandinStore &s) -> bj::value {
            bj::array made;
            for (int64_t i = 0; i < count; ++i) {
                // Each voucher starts as a copy of the body, so terms such as "minSpend",
                // "expiresAt" and "percentOff" reach every one of them. The count and the client
                // UUID describe the batch and are taken out.
                bj::object v = *body;
                v.erase("count");
                v.erase("clientUuid");
                const std::string code = newCode(random);
                // The id is built from the code so that the till's routes can fetch a voucher
                // directly by "voucher-" plus the typed code, without a search. Changing the
                // prefix here means changing it there as well.
                v["id"] = "voucher-" + code;
                v["code"] = code;
                // A gift card starts with its full value as balance. Redeeming lowers "balance"
                // and leaves "value" as the amount first issued.
                if (kind == "BALANCE")
                    v["balance"] = value;
                v["createdAt"] = isoUtc(nowSeconds());
                s.putRecord(kVoucher, v);
                // Set after the write, so this state goes into the answer and not into the store,
                // where it would go stale.
                v["state"] = voucherState(v);
                made.push_back(std::move(v));
            }
            return made;
        };
        // A batch sent again under its client UUID (its answer lost) is the first batch.
        try {
            // The lookup of an earlier batch and the issuing run in one transaction. `issue` is
            // handed over as a function, so firstAnswer decides whether new vouchers are made.
            const Answered issued = store.transaction([&](StandinStore &s) {
                return firstAnswer(s, "voucher_batch", *body, [&] { return issue(s); });
            });
            // 201 for a new batch, 200 when the earlier answer is given again.
            sendJson(res, issued.answer, issued.repeat ? 200 : 201);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    routes.post("/vouchers/([^/]+)/void",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    if (!mayManageBusiness(caller, res))
                        return;
                    const std::string id = req.matches[1];
                    // Returns the state found before the change: "" for no such voucher, "ready"
                    // when it was cancelled just now, and another word when nothing was written.
                    const std::string state = store.transaction([&](StandinStore &s) -> std::string {
                        std::optional<bj::object> v = s.record(kVoucher, id);
                        if (!v)
                            return "";
                        const std::string was = voucherState(*v);
                        if (was == "ready") {
                            (*v)["cancelledAt"] = isoUtc(nowSeconds());
                            s.putRecord(kVoucher, *v);
                        }
                        return was;
                    });
                    if (state.empty())
                        sendError(res, 404, "No such voucher.");
                    else if (state != "ready")
                        sendError(res, 400, "Only a voucher that can still be used can be cancelled.");
                    else
                        sendJson(res, bj::object{{"id", id}, {"state", "cancelled"}});
                });
}

// The till's voucher check: why the voucher cannot be used, or what it pays
// of the basket.
bj::object voucherWorth(const bj::object &v, double basket)
{
    // Checked first, so a voucher that is not ready is refused for its state before its terms are
    // looked at.
    const std::string state = voucherState(v);
    if (state != "ready") {
        // voucherState has four results, and "ready" is ruled out above, so the last branch stands
        // for "cancelled".
        const std::string why = state == "used"      ? "This voucher has been used up."
                                : state == "expired" ? "This voucher has expired."
                                                     : "This voucher was cancelled.";
        return bj::object{{"refusal", why}, {"worth", 0}};
    }
    const bj::value *minSpend = v.if_contains("minSpend");
    // A basket equal to the minimum is accepted.
    if (minSpend && minSpend->is_number() && basket < minSpend->to_number<double>())
        return bj::object{{"refusal", "This voucher needs a bigger sale."}, {"worth", 0}};
    const bj::value *valueField = v.if_contains("value");
    const double value = valueField && valueField->is_number() ? valueField->to_number<double>() : 0;
    double worth = 0;
    if (textMember(v, "kind").value_or("") == "BALANCE") {
        const bj::value *balance = v.if_contains("balance");
        // A gift card pays what it still holds, up to the basket: balance 30 on a basket of 20 is
        // worth 20. If no balance is stored, the value stands in.
        worth = std::min(balance && balance->is_number() ? balance->to_number<double>() : value, basket);
    } else {
        const bj::value *percent = v.if_contains("percentOff");
        const bool isPercent = percent && percent->is_bool() && percent->get_bool();
        // A value of 15 on a basket of 80 gives 80 * 15 / 100 = 12 as a percentage. As a fixed
        // amount, 10 off a basket of 6 is cut to 6, so the sale does not go below zero.
        worth = std::min(isPercent ? basket * value / 100 : value, basket);
    }
    // Rounded to two decimals and held at 0 or above. A null "refusal" tells the till that the
    // voucher can be used.
    return bj::object{{"refusal", nullptr}, {"worth", std::round(std::max(0.0, worth) * 100) / 100}};
}

void addVoucherSpending(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/vouchers/([^/]+)", [&store](const Caller &, const httplib::Request &req,
                                             httplib::Response &res) {
        const std::string code = req.matches[1];
        // A missing basket, or text atof cannot read, counts as 0, and the worth then comes out as
        // 0.
        const double basket = req.has_param("basket") ? std::atof(req.get_param_value("basket").c_str()) : 0;
        const std::optional<bj::object> v =
            store.transaction([&](StandinStore &s) { return s.record(kVoucher, "voucher-" + code); });
        if (!v) {
            sendError(res, 404, "No voucher has that code.");
            return;
        }
        // This only looks: nothing is reserved or spent until the redeem route is called. A
        // refusal travels inside a normal answer, and only an unknown code is an error.
        sendJson(res, voucherWorth(*v, basket));
    });
    // Spending: a gift card loses the amount, a discount code is finished.
    routes.post("/vouchers/([^/]+)/redeem", [&store](const Caller &, const httplib::Request &req,
                                                     httplib::Response &res) {
        const std::string code = req.matches[1];
        const std::optional<bj::object> body = readJsonObject(req, res, "The redemption must be an object.");
        if (!body)
            return;
        const bj::value *amountField = body->if_contains("amount");
        const double amount = amountField && amountField->is_number() ? amountField->to_number<double>() : 0;
        // The transaction reports its outcome as a word, which is turned into an HTTP answer
        // afterwards; "" means the voucher was spent.
        const std::string outcome = store.transaction([&](StandinStore &s) -> std::string {
            std::optional<bj::object> v = s.record(kVoucher, "voucher-" + code);
            if (!v)
                return "missing";
            // The state is tested again here, in the transaction that writes, because the voucher
            // may have been spent, voided or expired since the till checked it.
            if (voucherState(*v) != "ready")
                return "spent";
            if (textMember(*v, "kind").value_or("") == "BALANCE") {
                const bj::value *balance = v->if_contains("balance");
                const double left = balance && balance->is_number() ? balance->to_number<double>() : 0;
                // The margin absorbs floating-point noise: 0.1 + 0.2 is slightly more than 0.3 and
                // must still be payable from a balance of 0.3. The new balance is rounded to
                // cents, so it ends at 0 and the voucher reads "used".
                if (amount > left + 0.001)
                    return "short";
                (*v)["balance"] = std::round((left - amount) * 100) / 100;
            } else {
                (*v)["usedAt"] = isoUtc(nowSeconds());
            }
            // Reached by both kinds: a gift card with its lower balance, a discount code with
            // "usedAt" set, which finishes it after one use whatever the amount.
            s.putRecord(kVoucher, *v);
            return "";
        });
        if (outcome == "missing")
            sendError(res, 404, "No voucher has that code.");
        else if (outcome == "spent")
            sendError(res, 400, "This voucher can no longer be used.");
        else if (outcome == "short")
            sendError(res, 400, "The voucher does not hold that much.");
        else
            sendJson(res, bj::object{{"code", code}, {"amount", amount}});
    });
}

} // namespace

void addPromotionRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    addCatalogueReads(routes);
    routes.get("/promotions", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        bj::array out;
        for (const bj::value &o : store.transaction([](StandinStore &s) { return s.records(kPromotion); }))
            out.push_back(shownOffer(o.as_object()));
        sendJson(res, out);
    });
    // What the till prices with: the offers running now, for the caller's branch.
    routes.get("/promotions/active", [&store](const Caller &caller, const httplib::Request &,
                                              httplib::Response &res) {
        // Taken from the signed-in caller and not from the request, so a till does not choose
        // which branch's offers it sees.
        const std::string branch = caller.branchId();
        bj::array out;
        for (const bj::value &v : store.transaction([](StandinStore &s) { return s.records(kPromotion); })) {
            const bj::object &o = v.as_object();
            if (!runsNow(o))
                continue;
            const bj::value *branches = o.if_contains("branchIds");
            // An offer applies everywhere if it has no list of branches or an empty one. A caller
            // without a branch gets every running offer.
            bool here = !branches || !branches->is_array() || branches->as_array().empty() || branch.empty();
            if (!here) {
                // Entries that are not text are passed over; one match is enough.
                for (const bj::value &b : branches->as_array())
                    here = here || (b.is_string() && b.get_string() == branch);
            }
            if (here)
                out.push_back(shownOffer(o));
        }
        sendJson(res, out);
    });
    addPromotionWrites(routes);
    addVoucherRoutes(routes);
    addVoucherSpending(routes);
}

} // namespace tandivo::standin
