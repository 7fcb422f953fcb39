#pragma once

// Stocktakes on the in-process stand-in: ST-0004 (a draft) with four lines,
// Milo, the tee shirt in S and M, onions by the kilo and a product the
// till's catalogue does not hold; its counts kept as the stand-in keeps them
// (the newest typed of a line wins; a count without its time wins by
// arriving), each request applied after an optional pause, and read back
// with the sheet's lines.

#include "stock_rig.h"

#include "features/stock/counts/stock_count_screen.h"

#include "core/json_convert.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"

#include <QLabel>
#include <QTest>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace tandivo::test {

inline const char *kCountProducts = R"([
  {"id":"p1","sku":"MIL400","name":"Milo 400g","basePrice":42.5,"barcodes":["6001087"]},
  {"id":"p2","sku":"TEE01","name":"Tee shirt","basePrice":0,
   "variants":[{"id":"v1","productId":"p2","size":"S","colour":"Red","sku":"TEE01-S"},
               {"id":"v2","productId":"p2","size":"M","sku":"TEE01-M"}]},
  {"id":"p3","sku":"ONI","name":"Onions","basePrice":3,"unit":"kg"}
])";

inline const char *kTake = R"({"id":"st1","takeNo":"ST-0004","status":"DRAFT","lines":[
  {"productId":"p1","variantId":null,"expectedQty":4},
  {"productId":"p2","variantId":"v1","expectedQty":"2"},
  {"productId":"p2","variantId":"v2","expectedQty":1,"countedQty":3},
  {"productId":"p3","expectedQty":5.0},
  {"productId":"p9","expectedQty":2.5}
]})";

struct CountRig : StockRig
{
    std::mutex mutex;
    std::map<std::string, double> counted;      // line key -> the count the stand-in holds
    std::map<std::string, std::string> countedAt; // line key -> when that count was typed
    std::atomic<int> status = 200;         // the counts' answer, as set when a request comes; 0: no answer
    std::atomic<int> pauseMs = 0;          // before the next counts request is applied
    std::atomic<int> inFlight = 0, mostInFlight = 0;
    std::atomic<int> applied = 0; // counts requests through their pause
    std::string takeStatus = "DRAFT"; // what a read of the stocktake says, under the mutex

    CountRig() : StockRig(QStringLiteral("retail"), false)
    {
        cacheProducts(QString::fromLatin1(kCountProducts));
        server.route("GET", "/stocktakes/st1", [this](const RecordedRequest &) {
            boost::json::value take = boost::json::parse(kTake);
            std::lock_guard lock(mutex);
            take.as_object()["status"] = takeStatus;
            for (boost::json::value &l : take.at("lines").as_array()) {
                auto &o = l.as_object();
                const std::string variant = o.contains("variantId") && o.at("variantId").is_string()
                                                ? std::string(o.at("variantId").as_string())
                                                : "";
                const auto it = counted.find(std::string(o.at("productId").as_string()) + "|" + variant);
                if (it != counted.end())
                    o["countedQty"] = it->second;
            }
            return Reply::of(take.as_object(), 200);
        });
        server.route("PUT", "/stocktakes/st1/counts", [this](const RecordedRequest &r) {
            const int answer = status; // as it was when the request came
            const int now = ++inFlight;
            int most = mostInFlight;
            while (now > most && !mostInFlight.compare_exchange_weak(most, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs.exchange(0)));
            if (answer == 200) {
                std::lock_guard lock(mutex);
                const boost::json::value body = r.json();
                for (const boost::json::value &c : body.at("counts").as_array()) {
                    const auto &o = c.as_object();
                    const std::string variant = o.contains("variantId") ? std::string(o.at("variantId").as_string()) : "";
                    const std::string key = std::string(o.at("productId").as_string()) + "|" + variant;
                    // ISO UTC times of one writer compare as text.
                    const std::string at = o.contains("countedAt") ? std::string(o.at("countedAt").as_string()) : "";
                    if (!at.empty() && countedAt.count(key) && at < countedAt[key])
                        continue;
                    counted[key] = o.at("countedQty").to_number<double>();
                    if (!at.empty())
                        countedAt[key] = at;
                }
            }
            --inFlight;
            ++applied;
            if (answer == 0)
                return Reply::drop();
            return answer == 200 ? Reply::json("{}") : Reply::json(R"({"error":"Stocktake is locked"})", answer);
        });
    }

    double heldCount(const std::string &key)
    {
        std::lock_guard lock(mutex);
        const auto it = counted.find(key);
        return it == counted.end() ? -1 : it->second;
    }

    stock::StockCountScreen *openSheet(int delayMs = 150)
    {
        navigator.push(new QWidget);
        auto *sheet = open<stock::StockCountScreen>(QStringLiteral("st1"), QStringLiteral("ST-0004"));
        sheet->setSaveDelay(std::chrono::milliseconds(delayMs));
        [sheet] { QTRY_VERIFY_WITH_TIMEOUT(!sheet->isLoading(), 8000); }();
        return sheet;
    }

    // Types into the row's "Counted" field as the editor hands each keystroke on.
    static void type(stock::StockCountScreen *sheet, int row, const QString &text)
    {
        QAbstractItemModel *m = sheet->table()->model();
        m->setData(m->index(row, 2), text);
    }

    static QString help(stock::StockCountScreen *sheet)
    {
        return sheet->findChild<QLabel *>(QStringLiteral("countHelp"))->text();
    }

    // The counts of each request, as "key=qty" in order, one request a line.
    QStringList sentCounts()
    {
        QStringList out;
        for (const RecordedRequest &r : server.requestsTo("PUT", "/stocktakes/st1/counts")) {
            QStringList one;
            const boost::json::value body = r.json();
            for (const boost::json::value &c : body.at("counts").as_array()) {
                const auto &o = c.as_object();
                one << json::text(o, "productId") + (o.contains("variantId") ? u'|' + json::text(o, "variantId") : QString()) +
                           u'=' + stock::countText(o.at("countedQty").to_number<double>());
            }
            out << one.join(u' ');
        }
        return out;
    }
};

} // namespace tandivo::test
