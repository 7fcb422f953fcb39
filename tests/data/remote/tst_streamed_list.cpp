// Long lists read as they arrive: the elements of a JSON array come out
// whole wherever the chunks split the text, malformed answers fail, and a
// list read through the client is made into records off the interface
// thread, beyond the ordinary answer cap; what a failed read held is let go
// there too.
#include "data/remote/array_element_reader.h"
#include "data/remote/streamed_list.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "free_tally.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> readInChunks(std::string_view answer, size_t chunk)
{
    std::vector<std::string> out;
    ArrayElementReader reader("record");
    const ArrayElementReader::ElementFn add = [&out](const boost::json::object &o) {
        out.push_back(json::writeJson(boost::json::value(o)));
    };
    for (size_t at = 0; at < answer.size(); at += chunk)
        reader.write(answer.substr(at, chunk), add);
    reader.finish();
    return out;
}

// A record that notes where it was made.
struct Probe
{
    QString id;
    bool madeOffTheInterfaceThread = false;

    static Probe fromJson(const boost::json::object &o)
    {
        const boost::json::value *id = o.if_contains("id");
        if (!id || !id->is_string())
            throw json::FormatError("Unexpected data: a record has no id.");
        return {json::toQString(id->get_string()),
                QThread::currentThread() != QCoreApplication::instance()->thread()};
    }
};

struct TalliedRecord
{
    Tallied freed{nullptr};
    static TalliedRecord fromJson(const boost::json::object &) { return {}; }
};

std::string probes(int n)
{
    boost::json::array items;
    for (int i = 0; i < n; ++i)
        items.push_back(boost::json::object{{"id", "r" + std::to_string(i)}, {"pad", std::string(100, 'p')}});
    return json::writeJson(boost::json::value(std::move(items)));
}

} // namespace

class TestStreamedList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void elementsComeWholeWhateverTheChunks()
    {
        // Plain strings: moc misreads a raw string holding an escaped quote.
        const std::string first =
            "{\"id\":\"a\\\"1\",\"name\":\"Caf\\u00e9\",\"n\":-0.5,\"big\":12345678901234567890,"
            "\"tags\":[[],{},[1,{\"x\":null}],true,false],\"nested\":{\"id\":7}}";
        const std::string answer = "\xEF\xBB\xBF [ " + first + R"( , {"id":"b"} ,{}] )" + "\n";
        const boost::json::array expected = json::parse(answer.substr(3)).as_array();
        for (size_t chunk : {size_t(1), size_t(2), size_t(7), answer.size()}) {
            const std::vector<std::string> got = readInChunks(answer, chunk);
            QCOMPARE(got.size(), size_t(3));
            for (size_t i = 0; i < got.size(); ++i)
                QCOMPARE(json::parse(got[i]), expected[i]);
        }
    }

    void emptyAnswersAreEmptyLists_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("nothing") << "";
        QTest::newRow("white space") << " \n ";
        QTest::newRow("an empty list") << "[ ]";
    }
    void emptyAnswersAreEmptyLists()
    {
        QFETCH(QString, answer);
        QVERIFY(readInChunks(answer.toStdString(), 1).empty());
    }

    void malformedAnswersFail_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("The server sent data that is not valid JSON.");
        QTest::newRow("an object") << R"({"id":"a"})"
                                   << "Unexpected data: record is not a list.";
        QTest::newRow("a number") << "5"
                                  << "Unexpected data: record is not a list.";
        QTest::newRow("an element that is a number") << R"([{"id":"a"},5])"
                                                     << "Unexpected data: record is not an object.";
        QTest::newRow("an element that is a list") << "[[]]"
                                                   << "Unexpected data: record is not an object.";
        QTest::newRow("cut short") << R"([{"id":"a"})" << invalid;
        QTest::newRow("text after the list") << "[] []" << invalid;
        QTest::newRow("not JSON") << "[}" << invalid;
    }
    void malformedAnswersFail()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        try {
            readInChunks(answer.toStdString(), 2);
            QFAIL("no failure");
        } catch (const json::FormatError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Through the client: an answer far beyond the ordinary cap comes whole,
    // its records made on another thread than the interface's.
    void aListBeyondTheOrdinaryCapIsReadOffTheInterfaceThread()
    {
        StandinServer server;
        const std::string answer = probes(3000);
        server.reply("GET", "/records", Reply::slowly(answer, 16 * 1024, 1));
        ApiClient client(server.baseUrl());
        client.setMaxAnswerBytes(64 * 1024);
        QVERIFY(answer.size() > 4 * 64 * 1024);
        const QList<Probe> records =
            wait(readStreamedList<Probe>(client, QStringLiteral("/records"), {}, "record"), 60s);
        QCOMPARE(records.size(), 3000);
        QCOMPARE(records.back().id, QStringLiteral("r2999"));
        for (const Probe &p : records)
            QVERIFY(p.madeOffTheInterfaceThread);
        QTRY_COMPARE(client.unfinished(), 0);
    }

    // A record that cannot be made fails the read as the malformed answer it is.
    void aBadElementFailsTheRead()
    {
        StandinServer server;
        server.reply("GET", "/records", Reply::json(R"([{"id":"a"},{"name":"no id"}])"));
        ApiClient client(server.baseUrl());
        try {
            wait(readStreamedList<Probe>(client, QStringLiteral("/records"), {}, "record"));
            QFAIL("no failure");
        } catch (const json::FormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unexpected data: a record has no id."));
        }
        QTRY_COMPARE(client.unfinished(), 0);
    }

    // A read that fails lets go of its maker (and what it holds) and of the
    // records made so far on its own thread, as one that ends well does.
    void whatAFailedReadHeldGoesOffTheInterfaceThread_data()
    {
        QTest::addColumn<QString>("tail"); // after a few hundred records
        QTest::newRow("a record that cannot be made") << R"(,{"name":"no id"}])";
        QTest::newRow("cut short") << ",";
    }
    void whatAFailedReadHeldGoesOffTheInterfaceThread()
    {
        QFETCH(QString, tail);
        StandinServer server;
        std::string answer = probes(300);
        answer.pop_back();
        server.reply("GET", "/records", Reply::json(answer + tail.toStdString()));
        ApiClient client(server.baseUrl());
        auto tally = std::make_shared<FreeTally>();
        std::function<TalliedRecord(const boost::json::object &)> make =
            [held = Tallied(tally), tally](const boost::json::object &o) {
                if (!o.contains("id"))
                    throw json::FormatError("Unexpected data: a record has no id.");
                return TalliedRecord{Tallied(tally)};
            };
        QCoro::Task<QList<TalliedRecord>> reading = readStreamedListWith<TalliedRecord>(
            client, QStringLiteral("/records"), {}, "record", std::move(make));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(std::move(reading)));
        QTRY_COMPARE(client.unfinished(), 0);
        QVERIFY(tally->elsewhere.load() > 300); // the maker and its records
        QCOMPARE(tally->onInterfaceThread.load(), 0);
    }

    // A list a user works through: a record that cannot be made is left out, the
    // others kept in order; an element that is not an object still fails the read.
    void aListOfRowsLeavesOutWhatDoesNotRead_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("ids"); // none: the read fails
        QTest::newRow("bad first and last") << QByteArray(R"([{"name":"x"},{"id":"a"},{"id":"b"},{"id":5}])")
                                            << QStringList{"a", "b"};
        QTest::newRow("all bad") << QByteArray(R"([{"name":"x"},{}])") << QStringList{};
        QTest::newRow("not an object") << QByteArray(R"([{"id":"a"},7])") << QStringList{"fails"};
    }
    void aListOfRowsLeavesOutWhatDoesNotRead()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, ids);
        StandinServer server;
        server.reply("GET", "/records", Reply::json(answer.toStdString()));
        ApiClient client(server.baseUrl());
        QStringList read;
        try {
            for (const Probe &p : wait(readStreamedRows<Probe>(client, QStringLiteral("/records"), {}, "record"))) {
                QVERIFY(p.madeOffTheInterfaceThread);
                read << p.id;
            }
        } catch (const json::FormatError &) {
            read << QStringLiteral("fails");
        }
        QCOMPARE(read, ids);
        QTRY_COMPARE(client.unfinished(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStreamedList)
#include "tst_streamed_list.moc"
