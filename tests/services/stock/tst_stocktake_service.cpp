// The stocktakes' reads: a new count's header read from an answer that holds
// every line (or none), its lines read as they arrive, and answers of the
// wrong shape or refusals failing with a clear error.
#include "services/stock/stocktake_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"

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
    try {
        *out = wait(std::move(task));
        return QStringLiteral("ok");
    } catch (const json::FormatError &) {
        return QStringLiteral("format");
    } catch (const ApiException &) {
        return QStringLiteral("refused");
    }
}

} // namespace

class TestStocktakeService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startReadsTheHeader_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("read"); // outcome, then id / takeNo / userName
        QTest::newRow("with its lines")
            << R"({"id":"st9","takeNo":"ST-0009","status":"DRAFT","lines":[{"productId":"p1","expectedQty":2},)"
               R"({"productId":"p2","variantId":null,"expectedQty":1}],"userName":"Ama"})"
            << 201 << "ok st9 ST-0009 Ama";
        QTest::newRow("without lines") << R"({"id":"st9","takeNo":"ST-0009","status":"DRAFT"})" << 201
                                       << "ok st9 ST-0009 -";
        QTest::newRow("lines null") << R"({"id":"st9","takeNo":"ST-0009","lines":null,"status":"DRAFT"})" << 201
                                    << "ok st9 ST-0009 -";
        QTest::newRow("a line not an object")
            << R"({"id":"st9","takeNo":"ST-0009","lines":[1],"userName":"Ama"})" << 201 << "ok st9 ST-0009 Ama";
        QTest::newRow("not an object") << R"([{"id":"st9"}])" << 201 << "format";
        QTest::newRow("not JSON") << R"({"id":"st9",)" << 201 << "format";
        QTest::newRow("refused") << R"({"error":"A count is open at this location."})" << 409 << "refused";
    }

    void startReadsTheHeader()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, read);
        StandinServer server;
        server.reply("POST", "/stocktakes", Reply::json(answer.toStdString(), status));
        ApiClient client(server.baseUrl());
        StocktakeService service(client);
        Stocktake take;
        QString got = outcome(service.start(), &take);
        if (got == QLatin1String("ok"))
            got += u' ' + take.id + u' ' + take.takeNo + u' ' + take.userName.value_or(QStringLiteral("-"));
        QCOMPARE(got, read);
        QCOMPARE(server.requestsTo("POST", "/stocktakes").front().body, std::string("{}"));
    }

    void linesAreReadAsTheyCome_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("read");
        QTest::newRow("lines") << R"({"id":"st9","lines":[{"productId":"p1","expectedQty":2,"countedQty":1},)"
                                  R"({"productId":"p2","variantId":"v1","expectedQty":"x"}],"status":"DRAFT"})"
                               << "ok p1| 2/1 p2|v1 ?/-";
        QTest::newRow("no lines member") << R"({"id":"st9"})" << "format";
        QTest::newRow("a line not an object") << R"({"id":"st9","lines":[7]})" << "format";
    }

    void linesAreReadAsTheyCome()
    {
        QFETCH(QString, answer);
        QFETCH(QString, read);
        StandinServer server;
        server.reply("GET", "/stocktakes/st9", Reply::json(answer.toStdString()));
        ApiClient client(server.baseUrl());
        StocktakeService service(client);
        QList<StocktakeLine> lines;
        QString got = outcome(service.lines(QStringLiteral("st9")), &lines);
        for (const StocktakeLine &l : lines) {
            got += u' ' + lineKey(l.productId, l.variantId) + u' ' +
                   (l.expectedQty ? QString::number(*l.expectedQty) : QStringLiteral("?")) + u'/' +
                   (l.countedQty ? QString::number(*l.countedQty) : QStringLiteral("-"));
        }
        QCOMPARE(got, read);
    }
};

QTEST_GUILESS_MAIN(TestStocktakeService)
#include "tst_stocktake_service.moc"
