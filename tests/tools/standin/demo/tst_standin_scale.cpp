// --demo-scale through its one place: every registered family grows to its
// size for the shop, once, and on from where an earlier run stopped; the
// generated documents read as the stand-in's own; the hire shop's orders
// leave its items free to book.
#include "demo_back_office.h"
#include "demo_data.h"
#include "demo_scale.h"
#include "document_reading.h"
#include "rental_orders.h"
#include "routes.h"
#include "standin_store.h"
#include "text_rules.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace tandivo::standin;

// Works on the store directly, without a service process. Its single test grows one store step by
// step, then checks the sum of all steps in the records, in the documents read from them and in
// the hire bookings.
class TestStandinScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFamilyGrowsOnce()
    {
        QTemporaryDir dir;
        StandinStore store(dir.filePath(QStringLiteral("standin.sqlite")).toStdString());
        seedDemoData(store, "retail", kDefaultDemoPassword);
        addDemoBackOffice(store);
        // Counted before any growth, so that the hand-written products can be told from the
        // generated ones at the end.
        const size_t handWritten = store.records("product").size();

        using Added = std::map<std::string, size_t>;
        // Each step runs on the store that the step before it left. From 200 to 300 most families
        // gain half of what the first 200 brought, such as 50 customers after 100. The open
        // purchase order is made once, whatever the size, and the step to 100 neither adds nor
        // removes anything.
        const struct
        {
            // The size to reach, not the number to add: 300 after 200 makes 100 products.
            size_t products;
            // Compared as a whole map, so a family that adds nothing must still be listed with 0,
            // and a newly registered family needs an entry in every step.
            Added added;
        } steps[] = {
            {200,
             {{"products", 200},
              {"customers", 100},
              {"suppliers", 10},
              {"open_purchase_orders", 1},
              {"goods_receipts", 40},
              {"cash_entries", 100},
              {"stock_movements", 200},
              {"activity_log", 400},
              {"employees", 4},
              {"production_runs", 40},
              {"hotel_rooms", 0},
              {"hotel_reservations", 40},
              {"rental_items", 2},
              {"rental_orders", 40},
              {"kitchen_tickets", 4}}},
            {200,
             {{"products", 0},
              {"customers", 0},
              {"suppliers", 0},
              {"open_purchase_orders", 0},
              {"goods_receipts", 0},
              {"cash_entries", 0},
              {"stock_movements", 0},
              {"activity_log", 0},
              {"employees", 0},
              {"production_runs", 0},
              {"hotel_rooms", 0},
              {"hotel_reservations", 0},
              {"rental_items", 0},
              {"rental_orders", 0},
              {"kitchen_tickets", 0}}},
            {300,
             {{"products", 100},
              {"customers", 50},
              {"suppliers", 5},
              {"open_purchase_orders", 0},
              {"goods_receipts", 20},
              {"cash_entries", 50},
              {"stock_movements", 100},
              {"activity_log", 200},
              {"employees", 2},
              {"production_runs", 20},
              {"hotel_rooms", 0},
              {"hotel_reservations", 20},
              {"rental_items", 1},
              {"rental_orders", 20},
              {"kitchen_tickets", 2}}},
            {100,
             {{"products", 0},
              {"customers", 0},
              {"suppliers", 0},
              {"open_purchase_orders", 0},
              {"goods_receipts", 0},
              {"cash_entries", 0},
              {"stock_movements", 0},
              {"activity_log", 0},
              {"employees", 0},
              {"production_runs", 0},
              {"hotel_rooms", 0},
              {"hotel_reservations", 0},
              {"rental_items", 0},
              {"rental_orders", 0},
              {"kitchen_tickets", 0}}},
        };
        for (const auto &step : steps) {
            // Each growth is written in a transaction of its own and committed before the next
            // step looks at what exists.
            store.begin();
            Added added;
            for (const ScaleGrowth &g : growToScale(store, step.products))
                added[g.name] = g.added;
            store.commit();
            QCOMPARE(added, step.added);
        }
        // 200 + 0 + 100 + 0 over the four steps.
        QCOMPARE(store.records("product").size(), handWritten + 300);
        // The open order waits for its goods, placed with one of the shop's suppliers.
        size_t ordered = 0;
        // The supplier's id prefix keeps the demo data's own open orders out of the count.
        for (const boost::json::value &p : store.records("purchase"))
            if (p.as_object().at("status") == "ORDERED" &&
                p.as_object().at("supplierId").as_string().starts_with("sup-scale-"))
                ++ordered;
        QCOMPARE(ordered, size_t(1));
        // A store an older stand-in grew keeps its note of the products made.
        QCOMPARE(store.meta("demo-scale"), std::optional<std::string>("300"));

        const DocumentReading all = readDocuments(store);
        // Generated documents are picked out by the prefix of their reference or id, while
        // supplier payments are counted whatever their id.
        std::map<EventKind, size_t> kinds;
        for (const DocumentEvent &e : all.events())
            if (e.reference.rfind("DN-", 0) == 0 || e.id.rfind("centry-", 0) == 0 ||
                e.kind == EventKind::supplierPayment)
                ++kinds[e.kind];
        // 150 entries: every tenth a move, read once; a third of the 60 receipts paid later.
        const std::map<EventKind, size_t> expected{{EventKind::goodsReceipt, 60},
                                                   {EventKind::supplierPayment, 20},
                                                   {EventKind::cashIn, 75},
                                                   {EventKind::cashOut, 60},
                                                   {EventKind::transfer, 15}};
        // A kind that was not expected would add a key to the map and fail the comparison too.
        QCOMPARE(kinds, expected);

        // One product in a hundred is hired out, and every one of them is
        // still free to book although the orders hold some of their units.
        std::vector<std::string> hired;
        // Not every product has the member, and at() would throw where it is missing, so
        // contains() is asked first.
        for (const boost::json::value &p : store.records("product"))
            if (p.as_object().contains("canRent") && p.as_object().at("canRent") == true)
                hired.push_back(std::string(p.as_object().at("id").as_string()));
        QCOMPARE(hired.size(), size_t(3));
        size_t orderedLines = 0;
        for (const boost::json::value &o : store.records(kRentalOrderKind))
            for (const boost::json::value &line : o.as_object().at("lines").as_array()) {
                const std::string id(line.as_object().at("productId").as_string());
                // A rental order may only name products that are hired out.
                QVERIFY2(std::find(hired.begin(), hired.end(), id) != hired.end(), id.c_str());
                ++orderedLines;
            }
        // The steps made 40 + 20 orders. Without this check the loop above would also pass if no
        // order had been found.
        QVERIFY(orderedLines >= 60);
        const std::string today = isoUtc(nowSeconds());
        // The booking tried runs from now for 40 days, and each hired product must have at least
        // one unit free for all of that time.
        const std::string later = isoUtc(nowSeconds() + 40 * 24 * 3600);
        for (const std::string &id : hired)
            QVERIFY2(unitsFree(store, id, today, later) > 0, id.c_str());
    }
};

// The test needs no window, so it runs with a core application only.
QTEST_GUILESS_MAIN(TestStandinScale)

#include "tst_standin_scale.moc"
