/*
 * Fills a signed-in rig with made-up purchasing data and opens the purchasing screen over it. The
 * record functions turn a count into JSON by arithmetic on the index alone, with no random values,
 * so equal arguments give equal records in every run. The constructor writes products and stock to
 * the local store, loads the catalogue, then registers the service's answers; openReady comes
 * after it, so that the answers are in place when the screen loads. benchProductId ties the parts
 * together: stock, receipt lines, order lines and last suppliers all name their products through
 * it.
 */
#pragma once

// A purchasing screen's shop for the benchmarks: a signed-in rig whose local
// catalogue holds the first `products` benchmark products and one stock item
// each (even ones at the first branch, odd ones at the second), and whose
// in-process service answers the screen's reads: two branches, `suppliers`
// suppliers, `receipts` recorded receipts of three lines each and `orders`
// open purchase orders of one to four lines; with `bills`, that many unpaid
// bills of "sup-1" (Pay Supplier) and the last supplier of every product.

#include "data/local/reference_store.h"
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/received/received_page.h"
#include "product_texts.h"
#include "services/catalog/catalog_provider.h"

#include "signed_in_rig.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace tandivo::bench {

inline QString benchProductId(int i)
{
    // The offset keeps the ids six digits long up to i = 899999, so that they sort as text in
    // index order: 0 gives prd_100000 and 99999 gives prd_199999.
    return QStringLiteral("prd_%1").arg(100000 + i);
}

// `count` receipts as "/purchases" answers them, newest first.
inline boost::json::array receiptRecords(int count)
{
    boost::json::array out;
    out.reserve(size_t(count));
    // The numbers count down from `count` to 1. All receipts share one creation time, so their
    // place in the array is what puts the newest first.
    for (int i = count; i > 0; --i) {
        boost::json::array moves;
        // Receipt i takes products 3i to 3i + 2, so no two receipts share one: receipt 20 holds
        // 60, 61 and 62. The shop needs at least 3 * count + 3 products for every line to name one
        // it has.
        for (int m = 0; m < 3; ++m)
            moves.push_back(boost::json::object{
                {"productId", benchProductId(i * 3 + m).toStdString()},
                {"product", boost::json::object{{"name", "Product number " + std::to_string(i * 3 + m)}}},
                {"quantity", 1 + (i + m) % 24},
                {"unitCost", 0.75 + (i + m) % 13}});
        // Runs from 40 to 339 by the receipt's number; it is not the sum of the lines.
        const double total = 40.0 + i % 300;
        // Every third receipt is paid in full and has a balance of 0; the others are wholly
        // unpaid, none part paid.
        const double paid = i % 3 == 0 ? total : 0;
        // The suppliers repeat over sup-0 to sup-4 whatever the shop's own supplier count, so a
        // shop needs five of them to know them all. ORDERED falls on numbers 50, 100 and so on;
        // with 20 receipts all are RECEIVED.
        boost::json::object r{{"id", "pur-" + std::to_string(i)},
                              {"purchaseNo", "PUR-" + std::to_string(100000 + i)},
                              {"status", i % 50 == 0 ? "ORDERED" : "RECEIVED"},
                              {"supplierId", "sup-" + std::to_string(i % 5)},
                              {"supplier", boost::json::object{{"name", "Supplier " + std::to_string(i % 5)}}},
                              {"branchId", "b0"},
                              {"reference", "INV-" + std::to_string(i)},
                              {"total", total},
                              {"amountPaid", paid},
                              {"balance", total - paid},
                              {"createdAt", "2026-03-01T10:00:00Z"},
                              {"movements", std::move(moves)}};
        out.push_back(std::move(r));
    }
    return out;
}

// `count` open orders as "/purchases/orders" answers them.
inline boost::json::array openOrderRecords(int count)
{
    boost::json::array out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        boost::json::array lines;
        // Gives i % 4 + 1 lines, so no order is empty. The step of four products an order leaves
        // room for the longest: order 3 takes products 12 to 15, and order 4 starts at 16 with a
        // single line.
        for (int l = 0; l <= i % 4; ++l)
            lines.push_back(boost::json::object{{"productId", benchProductId(i * 4 + l).toStdString()},
                                                {"name", "Product number " + std::to_string(i * 4 + l)},
                                                {"sku", "SKU" + std::to_string(i * 4 + l)},
                                                {"outstanding", 1 + (i + l) % 24},
                                                {"unitCost", 0.75 + (i + l) % 13}});
        // The money follows the order's number and not its lines: order 3 has 50 paid and 103
        // outstanding.
        out.push_back(boost::json::object{{"id", "po-" + std::to_string(i)},
                                          {"purchaseNo", "PO-" + std::to_string(10000 + i)},
                                          {"supplier", boost::json::object{{"id", "sup-" + std::to_string(i % 5000)},
                                                                           {"name", "Supplier " + std::to_string(i)}}},
                                          {"createdAt", "2026-03-01T10:00:00Z"},
                                          {"reference", "REF-" + std::to_string(i)},
                                          {"paid", i % 3 == 0 ? 50.0 : 0.0},
                                          {"outstandingValue", 100.0 + i},
                                          {"lines", std::move(lines)}});
    }
    return out;
}

// `count` unpaid bills of one supplier as "/purchases?supplierId=&unpaid=1"
// answers them, a third of them part paid, over the two years before March 2026.
inline boost::json::array owedBillRecords(int count, const std::string &supplierId)
{
    boost::json::array out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double total = 120.0 + i % 900;
        // A part payment is a quarter of the total: bill 0 is 120 with 30 paid, leaving 90. No
        // balance reaches 0, so every bill stays an unpaid one.
        const double paid = i % 3 == 0 ? total / 4 : 0;
        // Days stop at 28 so that each date exists in every month. The month moves on after 28
        // bills and the year after 336 (12 * 28): bill 340 is dated 2025-01-05. From bill 672 the
        // dates start again at 2024-01-01.
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        const int year = 2024 + (i / 336) % 2;
        // The date text takes 20 characters and a closing null.
        char created[32];
        std::snprintf(created, sizeof created, "%04d-%02d-%02dT09:15:00Z", year, month, day);
        out.push_back(boost::json::object{{"id", "bill-" + std::to_string(i)},
                                          {"purchaseNo", "PUR-" + std::to_string(200000 + i)},
                                          {"status", "RECEIVED"},
                                          {"supplierId", supplierId},
                                          {"branchId", "b0"},
                                          {"reference", "INV-" + std::to_string(i)},
                                          {"total", total},
                                          {"amountPaid", paid},
                                          {"balance", total - paid},
                                          {"createdAt", created}});
    }
    return out;
}

struct PurchaseShop : test::SignedInRig
{
    // `products` must not exceed the number of product texts, which are indexed without a check.
    // Left at 0, `orders` and `bills` make their answers empty arrays.
    PurchaseShop(int products, int receipts, int supplierCount = 5, int orders = 0, int bills = 0)
        : test::SignedInRig(QStringLiteral("MANAGER"))
    {
        db::ReferenceData data;
        const std::vector<std::string> &texts = productTexts();
        for (int i = 0; i < products; ++i) {
            const QString id = benchProductId(i);
            data.products.push_back(db::CachedProductsCompanion::insert(id, QString::fromStdString(texts[size_t(i)])));
            // Each arg call fills the lowest marker still open, so the values come in marker
            // order. The quantity runs from -2 to 37, which takes in empty and negative stock:
            // product 0 has -2, product 6 has 42 % 40 - 2 = 0.
            const QString stock = QStringLiteral(R"({"id":"s-%1","branchId":"b%2","productId":"%3","quantity":%4})")
                                      .arg(i)
                                      .arg(i % 2)
                                      .arg(id)
                                      .arg((i * 7) % 40 - 2);
            data.stock.push_back(db::CachedStockCompanion::insert(QStringLiteral("s-%1").arg(i), stock));
        }
        // The store is filled before the catalogue loads, so that the load finds these products.
        // `data` is given away here and must not be used afterwards.
        test::wait(db::ReferenceStore(database).replaceAll(std::move(data)), std::chrono::minutes(5));
        test::wait(scope.shared<catalog::CatalogProvider>().load(), std::chrono::minutes(5));
        server.reply("GET", "/branches",
                     test::Reply::json(R"([{"id":"b0","name":"Main shop","code":"M"},{"id":"b1","name":"Store","code":"S"}])"));
        boost::json::array suppliers;
        for (int s = 0; s < supplierCount; ++s)
            suppliers.push_back(boost::json::object{{"id", "sup-" + std::to_string(s)},
                                                    {"name", "Supplier " + std::to_string(s)},
                                                    {"contactPerson", "Contact " + std::to_string(s)},
                                                    {"phone", "0244" + std::to_string(100000 + s)},
                                                    {"email", "orders" + std::to_string(s) + "@supplier.example"}});
        server.reply("GET", "/suppliers", test::Reply::of(suppliers));
        // Both bodies are made into text once and copied into the handler, so they outlive the
        // constructor and no request pays for building records.
        const std::string receiptsBody = boost::json::serialize(receiptRecords(receipts));
        const std::string billsBody = boost::json::serialize(owedBillRecords(bills, "sup-1"));
        server.route("GET", "/purchases", [receiptsBody, billsBody](const test::RecordedRequest &r) {
            // Only sup-1 has unpaid bills; any other supplier gets an empty list. Without unpaid=1
            // the whole receipt list goes out, even if a supplier is named.
            if (r.param("unpaid") == "1")
                return test::Reply::json(r.param("supplierId") == "sup-1" ? billsBody : "[]");
            return test::Reply::json(receiptsBody);
        });
        server.reply(
            "GET", "/purchases/payments",
            test::Reply::json(R"([{"amount":40,"method":"bank","createdAt":"2026-02-03T09:30:00Z"}])"));
        boost::json::object last;
        // The max keeps the remainder from dividing by zero in a shop without suppliers. With five
        // of them, product 7 was last bought from sup-2.
        for (int i = 0; i < products; ++i)
            last[benchProductId(i).toStdString()] = "sup-" + std::to_string(i % std::max(1, supplierCount));
        server.reply("GET", "/purchases/last-suppliers", test::Reply::of(last));
        server.reply("GET", "/purchases/orders", test::Reply::of(openOrderRecords(orders)));
        server.reply("GET", "/shipments", test::Reply::json("[]"));
        server.reply("GET", "/pricing-categories", test::Reply::json(R"([{"id":"t-retail","name":"Retail"}])"));
        server.reply("GET", "/settings/rates", test::Reply::json("[]"));
        navigator.push(new QWidget);
    }

    // From the click to a screen whose pickers offer every product with its
    // figure and whose Received stage holds its rows.
    purchasing::PurchaseScreen *openReady()
    {
        auto *screen = open<purchasing::PurchaseScreen>(false);
        // Found by its object name and used unchecked below, so the screen must have made the page
        // by the time it is opened.
        auto *received = screen->findChild<purchasing::ReceivedPage *>(QStringLiteral("receivedPage"));
        QElapsedTimer waited;
        waited.start();
        // Running the event loop on this thread lets the loading go on until all three parts are
        // done. The wait also ends after 60 seconds, and the screen is then returned as it stands.
        while ((screen->loading() || screen->receiptForm()->preparing() || received->preparing()) &&
               waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return screen;
    }
};

} // namespace tandivo::bench
