#pragma once

// The refund and reprint screens on the in-process stand-in: a few recorded
// documents served from "/sales-orders" (filtered by "type", "orderNo" and "refundOfId",
// newest first as given) and "/sales-orders/<id>", and refunds recorded once
// per "clientUuid".

#include "sales_fixtures.h"
#include "task_wait.h"

#include "data/local/kept_action_store.h"
#include "signed_in_rig.h"

#include <QTest>

#include "shared/snack_bar.h"

#include <boost/json.hpp>

#include <QTableView>

#include <mutex>

namespace tandivo::test {

struct SalesScreenRig : ScreenRig
{
    std::mutex mutex;
    std::vector<boost::json::object> documents;
    // Refunds kept, one per client UUID.
    std::vector<boost::json::object> refunds;

    ~SalesScreenRig()
    {
        // A refund's bookkeeping runs on after its answer (the attempt kept on
        // disk is taken away): it ends before the database goes.
        server.releaseHung();
        for (int round = 0; round < 3; ++round) {
            (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000);
            db::KeptActionStore kept(database);
            (void)wait(kept.forSubject(QString()));
            QTest::qWait(20);
        }
    }

    explicit SalesScreenRig(std::vector<std::string> docs)
    {
        for (const std::string &d : docs)
            documents.push_back(json::parse(d).as_object());
        server.route("GET", "/sales-orders", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            boost::json::array out;
            for (const auto &d : documents) {
                const std::string type = r.param("type");
                const std::string number = r.param("orderNo");
                const std::string refundOf = r.param("refundOfId");
                if (!type.empty() && d.at("type").as_string() != type)
                    continue;
                const boost::json::value *of = d.if_contains("refundOfId");
                if (!refundOf.empty() && !(of && of->is_string() && of->get_string() == refundOf))
                    continue;
                if (!number.empty() &&
                    std::string(d.at("orderNo").as_string()).find(number) == std::string::npos)
                    continue;
                out.push_back(d);
            }
            return Reply::of(out);
        });
        server.route("GET", "^/sales-orders/(.+)$", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            for (const auto &d : documents) {
                if ("/sales-orders/" + std::string(d.at("id").as_string()) == r.path)
                    return Reply::of(d);
            }
            return Reply::json(R"({"error":"Not found."})", 404);
        });
        server.route("POST", "/sales-orders", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            const boost::json::object body = r.json().as_object();
            for (const auto &kept : refunds) {
                if (kept.at("clientUuid") == body.at("clientUuid"))
                    return Reply::of(kept);
            }
            refunds.push_back(body);
            return Reply::of(body, 201);
        });
    }

    // The table's rows as "cell | cell | cell".
    QStringList rows(const char *table) const { return tableRows(child<QTableView>(table)); }

    QString snackText() const
    {
        const SnackBar *bar = SnackBar::current(&navigator);
        return bar && bar->isVisible() ? bar->text() : QString();
    }
};

// A walk-in refund document, a quotation and a partly paid invoice.
inline std::vector<std::string> demoSales()
{
    return {
        R"({"id":"so-r","orderNo":"RF-7","type":"REFUND","status":"REFUNDED","branchId":"b",)"
        R"("customerId":null,"customer":null,"subtotal":10,"taxTotal":1.5,"total":11.5,"amountPaid":11.5,)"
        R"("createdAt":"2024-06-16T09:15:00Z","user":{"id":"u-2","name":"Akosua Mensah"},)"
        R"("lines":[{"id":"l","productId":"p-1","description":"Rice 5kg","quantity":1,"unitPrice":10,)"
        R"("taxRate":15,"lineTotal":10}]})",
        R"({"id":"so-q","orderNo":"QUO-3","type":"QUOTATION","status":"OPEN","branchId":"b",)"
        R"("customerId":"cust-2","customer":{"id":"cust-2","name":"Yaw Boateng"},"subtotal":40,)"
        R"("taxTotal":0,"total":40,"amountPaid":0,"createdAt":"2024-06-15T08:00:00Z","user":null,)"
        R"("lines":[{"id":"l","productId":"p-2","description":"Pen","quantity":4,"unitPrice":10,)"
        R"("lineTotal":40}]})",
        invoiceJson()};
}

} // namespace tandivo::test
