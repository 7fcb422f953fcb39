// --demo-scale through its one place: every registered family grows to its
// size for the shop, once, and on from where an earlier run stopped; the
// generated documents read as the stand-in's own.
#include "demo_back_office.h"
#include "demo_data.h"
#include "demo_scale.h"
#include "document_reading.h"
#include "standin_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <string>

using namespace tandivo::standin;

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
        const size_t handWritten = store.records("product").size();

        using Added = std::map<std::string, size_t>;
        const struct
        {
            size_t products;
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
              {"hotel_reservations", 40}}},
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
              {"hotel_reservations", 0}}},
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
              {"hotel_reservations", 20}}},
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
              {"hotel_reservations", 0}}},
        };
        for (const auto &step : steps) {
            store.begin();
            Added added;
            for (const ScaleGrowth &g : growToScale(store, step.products))
                added[g.name] = g.added;
            store.commit();
            QCOMPARE(added, step.added);
        }
        QCOMPARE(store.records("product").size(), handWritten + 300);
        // The open order waits for its goods, placed with one of the shop's suppliers.
        size_t ordered = 0;
        for (const boost::json::value &p : store.records("purchase"))
            if (p.as_object().at("status") == "ORDERED" &&
                p.as_object().at("supplierId").as_string().starts_with("sup-scale-"))
                ++ordered;
        QCOMPARE(ordered, size_t(1));
        // A store an older stand-in grew keeps its note of the products made.
        QCOMPARE(store.meta("demo-scale"), std::optional<std::string>("300"));

        const DocumentReading all = readDocuments(store);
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
        QCOMPARE(kinds, expected);
    }
};

QTEST_GUILESS_MAIN(TestStandinScale)

#include "tst_standin_scale.moc"
