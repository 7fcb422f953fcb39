// Stocktakes: a new one freezes what the caller's branch holds (each product
// and variant with its quantity) as the lines' expected quantities; counts
// are kept as sent, the newest count of a line winning (by "countedAt" when
// the counts carry it, so a request that arrives late cannot put an older
// count back); completion, by a user who may adjust stock, moves the
// branch's stock by each counted line's difference, once per "clientUuid"
// (a repeat is answered as done). A completed stocktake takes no counts and
// cannot be completed again. Serials and
// batches are read from their records; "/barcodes/generate" gives each
// product without a barcode an in-store EAN-13 ("2" and the next number).
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "product_cost.h"
#include "product_records.h"
#include "stock_routes.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// UTC to the whole second, such as 2026-03-05T23:30:00Z. Used for "startedAt" and "completedAt";
// the "countedAt" of a line is written with milliseconds instead, because counts are compared by
// it.
std::string nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

// Boost.JSON keeps whole numbers and doubles as different kinds, so a parsed 5 is not a double and
// each kind is read by its own getter. Anything else gives 0, so a caller that must tell a missing
// number from zero has to test for it first, or use quantityIn.
double numberIn(const bj::value *v)
{
    if (!v || v->is_null())
        return 0;
    if (v->is_double())
        return v->get_double();
    if (v->is_int64())
        return double(v->get_int64());
    if (v->is_uint64())
        return double(v->get_uint64());
    return 0;
}

// A number, or numeric text; none for anything else.
std::optional<double> quantityIn(const bj::value *v)
{
    if (v && v->is_number())
        return numberIn(v);
    if (v && v->is_string()) {
        const std::string text(v->get_string());
        char *end = nullptr;
        const double x = std::strtod(text.c_str(), &end);
        // Both tests are needed: the first refuses text where no number was read, the second text
        // with something left after it. "12.5" gives 12.5, while "12kg" and "" give none.
        if (end != text.c_str() && *end == '\0')
            return x;
    }
    return std::nullopt;
}

// Missing, null and empty all become none, so a count sent without "variantId" matches a line that
// holds null. Stock items, lines and counts are all read through here; reading one of them
// differently would break the matching.
std::optional<std::string> variantOf(const bj::object &o)
{
    const bj::value *v = o.if_contains("variantId");
    if (!v || !v->is_string() || v->get_string().empty())
        return std::nullopt;
    return std::string(v->get_string());
}

// Works on its own copy, so the stored stocktake keeps its lines. Only the list of stocktakes
// leaves them out; the route for a single one sends them.
bj::object listed(bj::object take)
{
    take.stable_erase("lines");
    return take;
}

// A count's "countedAt" as a moment; none when it is missing or null. Throws
// Refusal when it is there and does not read.
std::optional<QDateTime> countedAtIn(const bj::object &count)
{
    const bj::value *v = count.if_contains("countedAt");
    if (!v || v->is_null())
        return std::nullopt;
    // A value that is not text becomes an invalid moment, so it meets the same refusal as text
    // that does not read.
    const QDateTime at = v->is_string()
                             ? QDateTime::fromString(QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size())),
                                                     Qt::ISODateWithMs)
                             : QDateTime();
    if (!at.isValid())
        throw Refusal(400, "\"countedAt\" must be a date and time.");
    return at;
}

// Who may adjust stock may also correct it by a count.
bool mayCompleteCount(const Caller &caller)
{
    // A manager passes here only through the flag, not by role as for stock movements.
    return caller.role() == "ADMIN" || tandivo::json::flagUnlessFalse(caller.user, "canAdjustStock");
}

// A batch as the expiring stock screens read it: the product's name and code,
// where it is held, and what is left of it at cost, filled from the product and
// branch records where the batch itself does not carry them.
bj::object batchAnswer(StandinStore &s, bj::object batch)
{
    const std::string productId = textMember(batch, "productId").value_or("");
    const std::optional<bj::object> product = productId.empty() ? std::nullopt : s.record("product", productId);
    if (product) {
        for (const char *key : {"productName", "sku"}) {
            const bj::value *own = batch.if_contains(key);
            // "productName" is filled from the product's "name", and "sku" from the member of the
            // same name. What the batch carries itself wins, unless it is null.
            const bj::value *from = product->if_contains(key == std::string_view("productName") ? "name" : key);
            if ((!own || own->is_null()) && from)
                batch[key] = *from;
        }
    }
    std::optional<std::string> branchId = textMember(batch, "branchId");
    const std::optional<std::string> branchName = textMember(batch, "branchName");
    // A batch that carries only a branch name gets the id of the first branch with that name. The
    // batches route filters on this id afterwards, so a batch whose name matches no branch drops
    // out when a branch is asked for.
    if (!branchId && branchName) {
        for (const bj::value &b : s.records("branch"))
            if (textMember(b.as_object(), "name") == branchName) {
                branchId = textMember(b.as_object(), "id");
                break;
            }
    }
    if (branchId && !branchName)
        if (const std::optional<bj::object> branch = s.record("branch", *branchId))
            batch["branchName"] = textMember(*branch, "name").value_or("");
    // Written even when unknown, as null, so each answer has the member.
    batch["branchId"] = branchId ? bj::value(*branchId) : bj::value(nullptr);
    // A value the batch already carries is kept, numeric text included. Otherwise it is the
    // remaining quantity times the batch's own unit cost, or the product's when the batch has
    // none, rounded to two decimals: 3 left at 1.234 is 3.702, sent as 3.7. With no cost known it
    // is 0.
    if (!quantityIn(batch.if_contains("value"))) {
        const double left = quantityIn(batch.if_contains("qtyRemaining")).value_or(0);
        std::optional<double> each = quantityIn(batch.if_contains("unitCost"));
        if (!each && !productId.empty())
            each = productUnitCost(s, productId);
        batch["value"] = std::round(left * each.value_or(0) * 100) / 100;
    }
    return batch;
}

// The number is padded to 11 digits behind the "2", so it must lie between 0 and 99999999999. The
// check digit brings the sum, weighted 1 and 3 in turn from the left, up to a multiple of ten.
// Number 1 gives 200000000001: 2 + 3 = 5, so the check digit is 5 and the code 2000000000015. The
// outer remainder turns a 10 into 0 when the sum is already such a multiple.
std::string ean13(long long number)
{
    char digits[13];
    std::snprintf(digits, sizeof digits, "2%011lld", number);
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    return std::string(digits, 12) + char('0' + (10 - sum % 10) % 10);
}

// The stocktake while it is still a draft; otherwise the refusal is sent.
std::optional<bj::object> openStocktake(StandinStore &s, const std::string &id, httplib::Response &res)
{
    // None means the answer has already been sent, so callers must return at once without sending
    // another.
    std::optional<bj::object> take = s.record("stocktake", id);
    if (!take)
        sendError(res, 404, "Not found.");
    else if (textMember(*take, "status") != std::optional<std::string>("DRAFT"))
        sendError(res, 409, "This stocktake is no longer open.");
    else
        return take;
    return std::nullopt;
}

// Runs as one transaction: the check for a repeat, the stock corrections and the closing of the
// stocktake stand or fall together. A Refusal thrown inside is left to the route, which sends it.
void completeStocktake(SharedStore &store, const std::string &id, const std::string &clientUuid,
                       httplib::Response &res)
{
    store.transaction([&](StandinStore &s) {
        // The answer of a completion that was lost: the repeat is answered as done.
        if (const std::optional<bj::object> done = s.record("stocktake", id)) {
            const bj::value *completion = done->if_contains("completion");
            // Tested before openStocktake, which would answer 409 because a completed stocktake is
            // no longer a draft. A completion under a different "clientUuid" does fall through to
            // that 409.
            if (completion && completion->is_object() &&
                textMember(completion->get_object(), "clientUuid") == std::optional<std::string>(clientUuid)) {
                bj::object result = completion->get_object();
                // Dropped so that the repeat has the same three members as the first answer.
                result.stable_erase("clientUuid");
                sendJson(res, result);
                return;
            }
        }
        std::optional<bj::object> take = openStocktake(s, id, res);
        if (!take)
            return;
        const std::string branch = textMember(*take, "branchId").value_or("");
        int adjusted = 0;
        double up = 0;
        double down = 0;
        for (const bj::value &l : take->at("lines").as_array()) {
            const bj::object &line = l.as_object();
            const bj::value *counted = line.if_contains("countedQty");
            if (!counted || counted->is_null())
                continue; // nobody counted it: left as it is
            // Stock is moved by the difference, not set to the count, so sales made since the
            // start are kept. With 10 expected, 8 counted and 1 sold meanwhile, stock of 9 moves
            // by -2 to 7; setting it to 8 would bring the sold one back.
            const double diff = numberIn(counted) - numberIn(line.if_contains("expectedQty"));
            // Fractional quantities can differ by a rounding trace, as 0.1 + 0.2 does from 0.3.
            // Such a line is not an adjustment and is not counted as one.
            if (std::abs(diff) < 1e-9)
                continue;
            // Counts lines, not units, while both totals add up sizes without sign: differences of
            // 3 and -2 give adjusted 2, up 3 and down 2.
            ++adjusted;
            (diff > 0 ? up : down) += std::abs(diff);
            const std::string product = textMember(line, "productId").value_or("");
            // A product with no stock item to adjust ends the completion; none is created here,
            // unlike at the destination of a movement.
            if (!s.adjustStock(branch, product, variantOf(line), diff)) {
                // Thrown to undo the corrections made so far: all of them or none.
                const std::optional<bj::object> record = s.record("product", product);
                throw Refusal(409, "The stock of " +
                                   (record ? textMember(*record, "name").value_or(product) : product) +
                                   " at this location is not on record, so nothing was corrected.");
            }
        }
        (*take)["status"] = "COMPLETED";
        (*take)["completedAt"] = nowIso();
        (*take)["completion"] = bj::object{{"clientUuid", clientUuid}, {"adjusted", adjusted}, {"up", up}, {"down", down}};
        // Stored with the "clientUuid" in the same transaction as the corrections, so a repeat
        // finds it exactly when the stock was corrected.
        s.putRecord("stocktake", *take);
        sendJson(res, bj::object{{"adjusted", adjusted}, {"up", up}, {"down", down}});
    });
}

} // namespace

void addStocktakeRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/stocktakes", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        store.transaction([&](StandinStore &s) {
            const bj::array all = s.records("stocktake");
            bj::array out;
            for (auto it = all.rbegin(); it != all.rend(); ++it) // newest first
                out.push_back(listed(it->as_object()));
            sendJson(res, out);
        });
    });
    routes.post("/stocktakes", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        store.transaction([&](StandinStore &s) {
            // A caller without a branch counts the first one on record.
            std::string branch = caller.branchId();
            if (branch.empty()) {
                const bj::array branches = s.records("branch");
                if (branches.empty()) {
                    sendError(res, 400, "There is no location to count.");
                    return;
                }
                branch = textMember(branches.front().as_object(), "id").value_or("");
            }
            // One open count per location: two drafts frozen on the same
            // stock would each correct it on completion.
            for (const bj::value &v : s.records("stocktake")) {
                const bj::object &open = v.as_object();
                if (textMember(open, "branchId") == branch && textMember(open, "status") == "DRAFT") {
                    // The open draft is returned with 200 instead of 201, with its expected
                    // quantities as first frozen; they are not read again from the stock.
                    sendJson(res, open, 200);
                    return;
                }
            }
            bj::array lines;
            // Only what has a stock item at the branch becomes a line, and a later count for
            // anything else is refused. "countedQty" starts as null, which means not counted; 0
            // would mean that none were found, and completion would take the whole expected
            // quantity off.
            for (const bj::value &v : s.stockItems(branch)) {
                const bj::object &item = v.as_object();
                const std::optional<std::string> variant = variantOf(item);
                lines.push_back(bj::object{{"productId", textMember(item, "productId").value_or("")},
                                           {"variantId", variant ? bj::value(*variant) : bj::value(nullptr)},
                                           {"expectedQty", numberIn(item.if_contains("quantity"))},
                                           {"countedQty", nullptr}});
            }
            char number[16];
            // Numbered by how many stocktakes are stored: after 7 comes ST-0008. The numbers stay
            // distinct only while stocktakes are kept. Four digits are a minimum width, so 10000
            // is written in full.
            std::snprintf(number, sizeof number, "ST-%04zu", s.records("stocktake").size() + 1);
            const std::optional<std::string> user = textMember(caller.user, "name");
            bj::object take{{"id", newRecordId("st-")},
                            {"takeNo", number},
                            {"status", "DRAFT"},
                            {"branchId", branch},
                            {"startedAt", nowIso()},
                            {"userName", user ? bj::value(*user) : bj::value(nullptr)},
                            {"lines", std::move(lines)}};
            s.putRecord("stocktake", take);
            sendJson(res, take, 201);
        });
    });
    routes.get(R"(/stocktakes/([^/]+))", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        store.transaction([&](StandinStore &s) {
            const std::optional<bj::object> take = s.record("stocktake", req.matches[1].str());
            if (!take) {
                sendError(res, 404, "Not found.");
                return;
            }
            sendJson(res, *take);
        });
    });
    routes.put(R"(/stocktakes/([^/]+)/counts)", [&store](const Caller &, const httplib::Request &req,
                                                         httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The counts must be an object.");
        if (!body)
            return;
        const bj::value *counts = body->if_contains("counts");
        if (!counts || !counts->is_array()) {
            sendError(res, 400, "The counts must be a list.");
            return;
        }
        try {
        store.transaction([&](StandinStore &s) {
            // The counts are applied to a loaded copy that is stored after the loop. Leaving early
            // for one bad count therefore saves none of the request.
            std::optional<bj::object> take = openStocktake(s, req.matches[1].str(), res);
            if (!take)
                return;
            bj::array &lines = take->at("lines").as_array();
            for (const bj::value &c : counts->get_array()) {
                const bj::object *count = c.if_object();
                const bj::value *qty = count ? count->if_contains("countedQty") : nullptr;
                // The tests run in this order so that a missing object or member is never read. 0
                // is accepted as a real count; numeric text is not.
                if (!count || !qty || !qty->is_number() || numberIn(qty) < 0) {
                    sendError(res, 400, "A count must be a number of 0 or more.");
                    return;
                }
                const std::optional<std::string> product = textMember(*count, "productId");
                const std::optional<std::string> variant = variantOf(*count);
                bj::object *line = nullptr;
                for (bj::value &l : lines) {
                    bj::object &o = l.as_object();
                    // Product and variant must both match, since each variant of a product has a
                    // line of its own.
                    if (textMember(o, "productId") == product && variantOf(o) == variant)
                        line = &o;
                }
                if (!line) {
                    sendError(res, 400, "That product is not on this stocktake.");
                    return;
                }
                // A count without a moment skips the comparison and replaces what the line holds.
                const std::optional<QDateTime> at = countedAtIn(*count);
                if (at) {
                    // Typed before the count the line holds: that one is newer.
                    const bj::value *held = line->if_contains("countedAt");
                    // Stays invalid when the line has no earlier moment, so the first count is
                    // always taken.
                    const QDateTime heldAt = held && held->is_string()
                                                 ? QDateTime::fromString(QString::fromStdString(std::string(held->get_string())),
                                                                         Qt::ISODateWithMs)
                                                 : QDateTime();
                    // With 10:05 held, a count from 10:02 is skipped, while another from 10:05
                    // replaces it, because only strictly older ones lose. The moment is stored in
                    // UTC, so counts from different zones compare properly.
                    if (heldAt.isValid() && *at < heldAt)
                        continue;
                    (*line)["countedAt"] = at->toUTC().toString(Qt::ISODateWithMs).toStdString();
                }
                (*line)["countedQty"] = numberIn(qty);
            }
            s.putRecord("stocktake", *take);
            // The number of counts sent, including those skipped as older, so a late request is
            // still answered as saved.
            sendJson(res, bj::object{{"saved", counts->get_array().size()}});
        });
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    routes.post(R"(/stocktakes/([^/]+)/complete)", [&store](const Caller &caller, const httplib::Request &req,
                                                            httplib::Response &res) {
        if (!mayCompleteCount(caller)) {
            sendError(res, 403, "You may not adjust stock, so you cannot complete a count.");
            return;
        }
        const std::optional<bj::object> body = readJsonObject(req, res, "The completion must be an object.");
        if (!body)
            return;
        const std::optional<std::string> clientUuid = textMember(*body, "clientUuid");
        // Required because completeStocktake recognises a repeat by it alone.
        if (!clientUuid || clientUuid->empty()) {
            sendError(res, 400, "clientUuid is required.");
            return;
        }
        try {
            completeStocktake(store, req.matches[1].str(), *clientUuid, res);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });

    routes.get("/stock/serials", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::string q = req.get_param_value("q");
        store.transaction([&](StandinStore &s) {
            bj::array out;
            for (const bj::value &v : s.records("serial"))
                if (q.empty() || textMember(v.as_object(), "serial") == std::optional<std::string>(q))
                    out.push_back(v);
            sendJson(res, out);
        });
    });
    routes.get("/stock/batches", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        // Missing or unreadable text gives 0, and 0 or less falls back to 90 days below.
        const int days = std::atoi(req.get_param_value("days").c_str());
        const std::string branchId = req.get_param_value("branchId");
        const QDateTime until = QDateTime::currentDateTimeUtc().addDays(days > 0 ? days : 90);
        store.transaction([&](StandinStore &s) {
            bj::array out;
            for (const bj::value &v : s.records("batch")) {
                bj::object batch = v.as_object();
                const QDateTime expiry = QDateTime::fromString(
                    QString::fromStdString(textMember(batch, "expiry").value_or("")), Qt::ISODate);
                // There is no lower limit: batches already past their date stay in the list,
                // marked by "expired". Those without a readable date are left out.
                if (!expiry.isValid() || expiry > until)
                    continue;
                // A sold-out batch expires on nothing: the expiring stock screen lists what is left.
                if (const std::optional<double> left = quantityIn(batch.if_contains("qtyRemaining")); left && *left <= 0)
                    continue;
                batch["expired"] = expiry < QDateTime::currentDateTimeUtc();
                // Must come before the branch filter, because batchAnswer may be what finds the
                // branch id from the name.
                batch = batchAnswer(s, std::move(batch));
                if (!branchId.empty() && textMember(batch, "branchId") != std::optional<std::string>(branchId))
                    continue;
                out.push_back(std::move(batch));
            }
            sendJson(res, out);
        });
    });
    routes.post("/barcodes/generate", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
        if (!body)
            return;
        const bj::value *ids = body->if_contains("productIds");
        if (!ids || !ids->is_array()) {
            sendError(res, 400, "productIds must be a list.");
            return;
        }
        store.transaction([&](StandinStore &s) {
            // The counter starts at 1 when none is stored. It is read and written back in the same
            // transaction, so two requests do not hand out the same number.
            long long next = std::atoll(s.meta("nextInStoreBarcode").value_or("1").c_str());
            bj::array items;
            for (const bj::value &id : ids->get_array()) {
                // Entries that are not text, and ids of no product, are passed over without an
                // error, so "generated" can be lower than the number of ids sent.
                if (!id.is_string())
                    continue;
                std::optional<bj::object> product = s.record("product", id.get_string());
                if (!product)
                    continue;
                const bj::value *codes = product->if_contains("barcodes");
                if (codes && codes->is_array() && !codes->get_array().empty())
                    continue; // existing barcodes are never changed
                // The counter advances only when a code is given out, so skipped products leave no
                // gaps.
                const std::string code = ean13(next++);
                (*product)["barcodes"] = bj::array{bj::value(code)};
                // Stored inside the loop, so an id sent twice finds its barcode the second time
                // and gets no other.
                s.putRecord("product", *product);
                items.push_back(bj::object{{"productId", id}, {"barcode", code}});
            }
            s.setMeta("nextInStoreBarcode", std::to_string(next));
            // Taken before the move below, which empties the list; reading the size afterwards
            // would give 0.
            const std::size_t made = items.size();
            sendJson(res, bj::object{{"items", std::move(items)}, {"generated", made}});
        });
    });
}

} // namespace tandivo::standin
