// The stocktakes' reads: a new count's header read as its answer arrives,
// whatever its lines hold (or none), its count sheet made as the lines arrive (sharing the
// catalogue's ids and search keys), and answers of the wrong shape, refusals
// and an answer cut off failing with a clear error.
#include "services/stock/stocktake_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "services/catalog/product_search_keys.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// "ok", or what failed.
template <typename T> QString outcome(QCoro::Task<T> task, T *out)
{
    // Only these three kinds of failure become a word. Another exception leaves the helper, so a
    // row cannot pass on an error nobody expected. *out is assigned only after the wait succeeds;
    // on a failure the caller keeps the default value it passed in.
    try {
        *out = wait(std::move(task));
        return QStringLiteral("ok");
    } catch (const json::FormatError &) {
        return QStringLiteral("format");
    } catch (const ApiException &) {
        return QStringLiteral("refused");
    } catch (const OfflineException &) {
        return QStringLiteral("offline");
    }
}

Product productOf(const char *text)
{
    return Product::fromJson(json::asObject(json::parse(std::string_view(text))));
}

} // namespace

// Qt Test runs each slot once for every row of the _data slot with the same name. Every run builds
// its own server, client and engine home, so the request a check looks up is the one that row
// made.
class TestStocktakeService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startReadsTheHeader_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        // A row with a chunk size is answered through Reply::slowly, which is not given the status
        // column, so a row that needs a refusal must keep this at 0.
        QTest::addColumn<int>("chunkBytes"); // the answer sent so many bytes at a time; 0: at once
        QTest::addColumn<QString>("read");   // outcome, then id / takeNo / userName
        // The user name stands after both the lines and a nested branch, so the reader has to get
        // past them to find it. The branch has an id of its own, "b1", which must not replace
        // "st9".
        const QString withLines =
            R"({"id":"st9","takeNo":"ST-0009","status":"DRAFT","lines":[{"productId":"p1","expectedQty":2},)"
            R"({"productId":"p2","variantId":null,"expectedQty":1}],"branch":{"id":"b1","tags":["a",{"b":[]}]},)"
            R"("userName":"Ama"})";
        QTest::newRow("with its lines") << withLines << 201 << 0 << "ok st9 ST-0009 Ama";
        // Pieces of three bytes cut through names and values: the first piece is only {"i, so the
        // reader has to carry its state from one arrival to the next.
        QTest::newRow("with its lines, a few bytes at a time")
            << withLines << 201 << 3 << "ok st9 ST-0009 Ama";
        QTest::newRow("without lines")
            << R"({"id":"st9","takeNo":"ST-0009","status":"DRAFT"})" << 201 << 0 << "ok st9 ST-0009 -";
        QTest::newRow("lines null") << R"({"id":"st9","takeNo":"ST-0009","lines":null,"status":"DRAFT"})"
                                    << 201 << 0 << "ok st9 ST-0009 -";
        QTest::newRow("a line not an object")
            << R"({"id":"st9","takeNo":"ST-0009","lines":[1],"userName":"Ama"})" << 201 << 0
            << "ok st9 ST-0009 Ama";
        // The skipped value has a "lines" member of its own and a three-byte number, 1.5, which
        // two-byte pieces are bound to split. The take number and user name after it must still be
        // found.
        QTest::newRow("lines an object, a few bytes at a time")
            << R"({"id":"st9","lines":{"lines":[{"x":"a long text"}],"n":1.5},"takeNo":"ST-0009","userName":"Ama"})"
            << 201 << 2 << "ok st9 ST-0009 Ama";
        // A member given twice, first as a text and then as an array, does not stop the header
        // either; the take number comes after the second one.
        QTest::newRow("lines a text, twice") << R"({"lines":"none","id":"st9","lines":[],"takeNo":"ST-0009"})"
                                             << 201 << 4 << "ok st9 ST-0009 -";
        // The mark is three bytes in UTF-8, so at one byte a time it arrives in three pieces
        // before the opening brace.
        QTest::newRow("after a byte-order mark")
            << u"\uFEFF{\"id\":\"st9\",\"takeNo\":\"ST-0009\",\"lines\":[]}"_qs << 201 << 1
            << "ok st9 ST-0009 -";
        QTest::newRow("not an object") << R"([{"id":"st9"}])" << 201 << 0 << "format";
        // The id has been read by the time the text ends, yet a header from an unfinished answer
        // is an error, not a partial result.
        QTest::newRow("not JSON") << R"({"id":"st9",)" << 201 << 0 << "format";
        QTest::newRow("text after it") << R"({"id":"st9","lines":[]} {})" << 201 << 0 << "format";
        QTest::newRow("refused") << R"({"error":"A count is open at this location."})" << 409 << 0
                                 << "refused";
    }

    void startReadsTheHeader()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(int, chunkBytes);
        QFETCH(QString, read);
        StandinServer server;
        server.reply("POST", "/stocktakes",
                     chunkBytes ? Reply::slowly(answer.toStdString(), size_t(chunkBytes), 0)
                                : Reply::json(answer.toStdString(), status));
        ApiClient client(server.baseUrl());
        // Each object is built from the ones above it and destroyed before them, so the order of
        // these declarations matters.
        EngineHome engineHome(client);
        StocktakeService service(client, engineHome.engine);
        Stocktake take;
        QString got = outcome(service.start(), &take);
        if (got == QLatin1String("ok"))
            got += u' ' + take.id + u' ' + take.takeNo + u' ' + take.userName.value_or(QStringLiteral("-"));
        QCOMPARE(got, read);
        // Checked for failing rows too: a count is started with an empty object, whatever comes
        // back.
        QCOMPARE(server.requestsTo("POST", "/stocktakes").front().body, std::string("{}"));
    }

    void theSheetIsMadeAsTheLinesCome_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("stallAt");  // bytes sent before the line goes silent; 0: never
        QTest::addColumn<QString>("read"); // outcome, then each row: key, label, expected/saved
        // The four lines cover a counted product, a known variant with an unreadable quantity, a
        // variant the catalogue lacks (v7) and a product it lacks (p9).
        const QString lines =
            R"({"id":"st9","lines":[{"productId":"p1","expectedQty":2,"countedQty":1},)"
            R"({"productId":"p2","variantId":"v1","expectedQty":"x"},{"productId":"p2","variantId":"v7","expectedQty":1},)"
            R"({"productId":"p9","expectedQty":3}],"status":"DRAFT"})";
        // Labels fall back step by step: v1 gives the product with size and colour, the unknown v7
        // only the product's name, and the unknown p9 its own id. "?" is an unreadable expected
        // quantity and "-" a line without a saved count.
        QTest::newRow("lines") << lines << 200 << 0
                               << "ok p1|=Milo 2/1 p2|v1=Tee \u2014 S Red ?/- p2|v7=Tee 1/- p9|=p9 3/-";
        QTest::newRow("no lines") << R"({"id":"st9","lines":[]})" << 200 << 0 << "ok";
        // Unlike the header read by start(), a sheet needs its lines: a missing or null member is
        // an error, while an empty array is a valid sheet without rows.
        QTest::newRow("no lines member") << R"({"id":"st9"})" << 200 << 0 << "format";
        QTest::newRow("lines null") << R"({"id":"st9","lines":null})" << 200 << 0 << "format";
        QTest::newRow("a line not an object") << R"({"id":"st9","lines":[7]})" << 200 << 0 << "format";
        QTest::newRow("not JSON") << R"({"id":"st9","lines":[{"productId":"p1"},)" << 200 << 0 << "format";
        QTest::newRow("refused") << R"({"error":"Server busy"})" << 500 << 0 << "refused";
        // The first line ends at byte 71, so silence after 120 bytes falls inside the second one.
        // The row already read must not come back as a short sheet.
        QTest::newRow("cut off after some lines") << lines << 200 << 120 << "offline";
    }

    void theSheetIsMadeAsTheLinesCome()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(int, stallAt);
        QFETCH(QString, read);
        StandinServer server;
        server.reply("GET", "/stocktakes/st9",
                     stallAt ? Reply::slowly(answer.toStdString(), 16, 0, size_t(stallAt), 3000)
                             : Reply::json(answer.toStdString(), status));
        ApiClient client(server.baseUrl());
        // Kept short so that the row whose answer goes silent fails soon.
        client.setTimeout(std::chrono::milliseconds(400));
        EngineHome engineHome(client);
        StocktakeService service(client, engineHome.engine);
        const catalog::ProductList products = catalog::ProductList::of(
            {productOf(R"({"id":"p1","sku":"MIL","name":"Milo","barcodes":["6001"]})"),
             productOf(R"({"id":"p2","sku":"TEE","name":"Tee","variants":[
                 {"id":"v1","productId":"p2","size":"S","colour":"Red","sku":"T-1"}]})")});
        // Held as the catalogue's list holds them while a count is open.
        const std::shared_ptr<const QStringList> keys = catalog::productSearchKeys(products);
        CountSheet sheet;
        QString got = outcome(service.sheet(QStringLiteral("st9"), products), &sheet);
        for (const CountRow &r : std::as_const(sheet.rows)) {
            got += u' ' + r.key() + u'=' + r.label + u' ' +
                   (r.expectedUnreadable ? QStringLiteral("?") : r.expected) + u'/' +
                   (r.saved ? countText(*r.saved) : QStringLiteral("-"));
        }
        QCOMPARE(got, read);
        // Failed rows and the empty sheet stop here, since the checks below index rows that they
        // do not have.
        if (sheet.rows.isEmpty())
            return;
        // The rows hold no copies of what the catalogue holds: ids and search texts are shared.
        QCOMPARE(sheet.rows.at(0).productId.constData(), products.at(0).id.constData());
        // Comparing constData() compares addresses: equal text in a separate copy would fail.
        QCOMPARE(sheet.rows.at(1).variantId.constData(), products.at(1).variants.at(0).id.constData());
        QCOMPARE(sheet.searchTexts.at(0).constData(), keys->at(0).constData());
        // Search keys go by product, not by row: row 2 is the unknown variant v7 and still shares
        // the key of its product, the second in the catalogue.
        QCOMPARE(sheet.searchTexts.at(2).constData(), keys->at(1).constData());
        // p9 is not in the catalogue, so there is no key to share and its text stays null.
        QVERIFY(sheet.searchTexts.at(3).isNull());
        QCOMPARE(sheet.rowOfKey(u"p2|v1"), 1);
        QCOMPARE(sheet.counted, 1);
        // This is the "x" of p2|v1; a line without a saved count is not unreadable.
        QCOMPARE(sheet.unreadable, 1);
    }
};

QTEST_GUILESS_MAIN(TestStocktakeService)
#include "tst_stocktake_service.moc"
