// The network addresses the service reports for the kiosk links.
#include "services/settings/network_addresses.h"

#include "data/remote/api_client.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

class TestNetworkAddresses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheListInOrder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("two") << R"({"ips":["192.168.1.20","10.0.0.5"]})"
                             << QStringList{"192.168.1.20", "10.0.0.5"};
        // Elements of another kind are kept in their text form, not dropped or refused.
        QTest::newRow("text forms") << R"({"ips":["a",7,true]})" << QStringList{"a", "7", "true"};
        QTest::newRow("missing") << R"({"port":4000})" << QStringList{};
        QTest::newRow("null") << R"({"ips":null})" << QStringList{};
    }
    void readsTheListInOrder()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, addresses);
        StandinServer server;
        ApiClient client(server.baseUrl());
        client.setTimeout(3s);
        // The answer has to be in place before the call below sends its request.
        server.reply("GET", "/settings/network", Reply::json(answer.toStdString()));
        QCOMPARE(wait(networkAddresses(client)), addresses);
    }

    void aStrangeAnswerFails_data()
    {
        QTest::addColumn<QString>("answer");
        // A bare list is refused even though its element would be a fine address, because the body
        // must be an object.
        QTest::newRow("a list") << R"(["10.0.0.5"])";
        QTest::newRow("ips not a list") << R"({"ips":"10.0.0.5"})";
    }
    void aStrangeAnswerFails()
    {
        QFETCH(QString, answer);
        StandinServer server;
        ApiClient client(server.baseUrl());
        client.setTimeout(3s);
        server.reply("GET", "/settings/network", Reply::json(answer.toStdString()));
        QVERIFY(failureOf(networkAddresses(client)));
    }
};

QTEST_GUILESS_MAIN(TestNetworkAddresses)
#include "tst_network_addresses.moc"
