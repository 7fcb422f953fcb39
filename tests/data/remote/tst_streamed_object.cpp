// Long object answers read as they arrive: the named array's elements come
// out whole and the other members are kept wherever the chunks split the
// text; malformed answers, a wrong or missing array fail with their message;
// through the client an answer of 100,000 lines is made into records and a
// header off the interface thread.
#include "data/remote/object_array_reader.h"
#include "data/remote/streamed_object.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "free_tally.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <vector>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

struct ReadOut
{
    std::vector<std::string> elements;
    boost::json::object members;
};

// Plays the part of the network: each write hands over the next `chunk` bytes, and `chunk` must be
// above zero or the loop would not advance. An empty answer makes no write at all, so finish()
// alone has to judge it.
ReadOut readInChunks(std::string_view answer, size_t chunk, std::string key = "lines")
{
    ReadOut out;
    ObjectArrayReader reader(std::move(key), "line");
    const ObjectArrayReader::ElementFn add = [&out](const boost::json::object &o) {
        // Written out as text at once, so nothing here depends on the object living longer than
        // the callback.
        out.elements.push_back(json::writeJson(boost::json::value(o)));
    };
    // substr() shortens the last piece by itself: ten bytes in chunks of seven are written as
    // seven and then three.
    for (size_t at = 0; at < answer.size(); at += chunk)
        reader.write(answer.substr(at, chunk), add);
    // Must follow the last write. Until the end is declared, a text that stops halfway looks the
    // same as one whose next chunk is still on its way.
    reader.finish();
    out.members = reader.takeMembers();
    return out;
}

bool offTheInterfaceThread()
{
    // Compares with the thread of the application object, so a QCoreApplication must exist before
    // any record is made.
    return QThread::currentThread() != QCoreApplication::instance()->thread();
}

// A line of a ledger that notes where it was made.
struct Line
{
    QString id;
    double amount = 0;
    bool madeOffTheInterfaceThread = false;

    static Line fromJson(const boost::json::object &o)
    {
        const boost::json::value *id = o.if_contains("id");
        if (!id || !id->is_string())
            throw json::FormatError("Unexpected data: a line has no id.");
        // to_number() takes an integer as well as a fraction, so the `1` that ledger() writes
        // becomes 1.0. A missing amount makes at() throw, and that is not the FormatError the
        // tests look for.
        return {json::toQString(id->get_string()), o.at("amount").to_number<double>(),
                offTheInterfaceThread()};
    }
};

struct Header
{
    double opening = 0;
    double closing = 0;
    bool madeOffTheInterfaceThread = false;

    static Header fromJson(const boost::json::object &o)
    {
        // A missing balance and one of the wrong kind end in the same message, the one expected
        // for the text "a hundred".
        const boost::json::value *opening = o.if_contains("openingBalance");
        if (!opening || !opening->is_number())
            throw json::FormatError("Unexpected data: the opening balance is not a number.");
        return {opening->to_number<double>(), o.at("closingBalance").to_number<double>(),
                offTheInterfaceThread()};
    }
};

// A line whose freeing is counted in `tally`; none made without an id.
struct TalliedLine
{
    // Static because fromJson() gets nothing but the JSON object. The test has to set it before a
    // read starts, since lines are made while the read runs.
    static inline std::shared_ptr<FreeTally> tally;
    Tallied freed{tally};
    static TalliedLine fromJson(const boost::json::object &o)
    {
        // Thrown before any TalliedLine exists, so a bad line adds nothing to the tally itself.
        if (!o.contains("id"))
            throw json::FormatError("Unexpected data: a line has no id.");
        return {};
    }
};

// A ledger of `n` lines of one each, its balances before and after them.
std::string ledger(int n, std::string_view opening = "100")
{
    // `opening` goes in as raw JSON, so a caller wanting text passes the quotes too. ledger(2)
    // gives opening 100, lines l0 and l1, and closing 102; the closing balance is reckoned from
    // 100 whatever `opening` says.
    std::string out = "{\"account\":\"Cash\",\"openingBalance\":";
    out.append(opening).append(",\"lines\":[");
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += ',';
        out.append("{\"id\":\"l").append(std::to_string(i)).append("\",\"amount\":1,\"memo\":\"");
        // The filler only adds bulk: a line with a five-digit number comes to 96 bytes, so 100,000
        // lines make about 9.7 million.
        out.append(60, 'm').append("\"}");
    }
    out.append("],\"closingBalance\":").append(std::to_string(100 + n)).append("}");
    return out;
}

} // namespace

// The first tests need no server and pin down the parsing itself; the later ones repeat the
// failures end to end, where thread and clean-up matter too.
class TestStreamedObject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Members of every kind before and after the array, nested arrays and
    // objects of the same key inside them, keys and strings split anywhere.
    void elementsComeWholeAndMembersAreKept()
    {
        // Plain strings: moc misreads a raw string holding an escaped quote.
        const std::string before = "\"period\":{\"from\":\"2026-03-01\",\"lines\":[1,2]},\"n\":-0.5,"
                                   "\"tags\":[[],{},[1,{\"x\":null}],true],\"q\\\"uoted\":\"Caf\\u00e9\"";
        // The inner "lines" must stay part of the element and not start a second array. The big
        // number lies above the largest signed 64-bit integer, 9223372036854775807, but fits an
        // unsigned one, so a narrower reading would show.
        const std::string element =
            "{\"id\":\"a\",\"lines\":[{\"id\":\"inner\"}],\"big\":12345678901234567890}";
        // Here "lines" is a number, but one level down, so it must be kept as data and not refused
        // as an array of the wrong kind.
        const std::string after = "\"closing\":{\"lines\":7},\"ok\":false,\"none\":null";
        const std::string answer = "\xEF\xBB\xBF { " + before + ", \"lines\" : [ " + element +
                                   R"( , {"id":"b"} ,{}] , )" + after + "}\n";
        // The three bytes cut off are the byte order mark put before the answer; the reader gets
        // them, this parse does not.
        const boost::json::object expected = json::parse(answer.substr(3)).as_object();
        // Chunks of one byte split every key, escape and number, and the byte order mark too; the
        // last size delivers everything in a single write.
        for (size_t chunk : {size_t(1), size_t(3), size_t(7), answer.size()}) {
            const ReadOut got = readInChunks(answer, chunk);
            QCOMPARE(got.elements.size(), size_t(3));
            for (size_t i = 0; i < got.elements.size(); ++i)
                QCOMPARE(json::parse(got.elements[i]), expected.at("lines").as_array()[i]);
            boost::json::object members = expected;
            // stable_erase() keeps the order of what remains, whereas a plain erase may move the
            // last member into the gap.
            members.stable_erase("lines");
            QCOMPARE(boost::json::value(got.members), boost::json::value(members));
            // Comparing JSON objects ignores the order of their members, so the text is looked at
            // as well: its first ten characters show that "period" still comes first.
            QCOMPARE(json::writeJson(boost::json::value(got.members)).substr(0, 10),
                     std::string("{\"period\":"));
        }
        // An empty array, first or last, and an object of nothing else.
        QCOMPARE(readInChunks(R"({"lines":[],"n":1})", 2).members, (boost::json::object{{"n", 1}}));
        QCOMPARE(readInChunks(R"({"n":1,"lines":[]})", 2).members, (boost::json::object{{"n", 1}}));
        QVERIFY(readInChunks(R"({"lines":[]})", 2).members.empty());
    }

    void malformedAnswersFail_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("The server sent data that is not valid JSON.");
        const QString missing = QStringLiteral("Unexpected data: the answer has no \"lines\".");
        QTest::newRow("a list") << "[]"
                                << "Unexpected data: the answer is not an object.";
        QTest::newRow("a number") << "5"
                                  << "Unexpected data: the answer is not an object.";
        // "line" is the wanted key less its last letter, so a match on part of a key would be
        // caught here.
        QTest::newRow("no such member") << R"({"line":[{"id":"a"}],"n":1})" << missing;
        QTest::newRow("the array only nested") << R"({"period":{"lines":[]}})" << missing;
        // White space alone is an answer without the array, not an empty list: the caller has
        // asked for a member that must be there.
        QTest::newRow("nothing") << " " << missing;
        QTest::newRow("the member is an object") << R"({"lines":{"id":"a"}})"
                                                 << "Unexpected data: \"lines\" is not a list.";
        QTest::newRow("the member is null") << R"({"n":1,"lines":null})"
                                            << "Unexpected data: \"lines\" is not a list.";
        QTest::newRow("an element that is a number") << R"({"lines":[{"id":"a"},5]})"
                                                     << "Unexpected data: line is not an object.";
        QTest::newRow("an element that is a list") << R"({"lines":[[]]})"
                                                   << "Unexpected data: line is not an object.";
        // Both arrays are empty, so the repeated key alone has to raise the failure, not the
        // elements.
        QTest::newRow("the array twice") << R"({"lines":[],"lines":[]})"
                                         << "Unexpected data: \"lines\" comes twice.";
        QTest::newRow("a member cut short") << R"({"lines":[],"n":)" << invalid;
        QTest::newRow("a malformed member") << R"({"n":tru,"lines":[]})" << invalid;
        QTest::newRow("text after the object") << R"({"lines":[]} {})" << invalid;
    }
    void malformedAnswersFail()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        try {
            readInChunks(answer.toStdString(), 2);
            // Reached only if nothing was thrown; a row that reads without complaint must not
            // pass.
            QFAIL("no failure");
        } catch (const json::FormatError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Through the client: 100,000 lines, far beyond the ordinary cap, made
    // into records and a header on another thread than the interface's.
    void aLongObjectIsReadOffTheInterfaceThread()
    {
        // The server is declared before the client, so it is destroyed after it and outlives the
        // client's last use of it.
        StandinServer server;
        const std::string answer = ledger(100000);
        server.reply("GET", "/ledger", Reply::slowly(answer, 256 * 1024, 1));
        ApiClient client(server.baseUrl());
        client.setMaxAnswerBytes(64 * 1024);
        // Guards the test itself: were the ledger to shrink below 6,553,600 bytes, it would no
        // longer show much about passing the 65,536-byte cap.
        QVERIFY(answer.size() > 100 * 64 * 1024);
        const StreamedObject<Line, Header> ledger = wait(
            readStreamedObject<Line, Header>(client, QStringLiteral("/ledger"), {}, "lines", "ledger line"),
            120s);
        QCOMPARE(ledger.records.size(), 100000);
        // Ids count from zero, so the last of 100,000 is l99999; a lost or reordered tail would
        // show here.
        QCOMPARE(ledger.records.back().id, QStringLiteral("l99999"));
        QCOMPARE(ledger.header.opening, 100.0);
        QCOMPARE(ledger.header.closing, 100100.0);
        QVERIFY(ledger.header.madeOffTheInterfaceThread);
        for (const Line &l : ledger.records)
            QVERIFY(l.madeOffTheInterfaceThread);
        // Tried repeatedly, because the client may still be finishing the request when the result
        // has already been handed over.
        QTRY_COMPARE(client.unfinished(), 0);

        // Without a header type the other members come as they were.
        const StreamedObject<Line> raw = wait(
            readStreamedObject<Line>(client, QStringLiteral("/ledger"), {}, "lines", "ledger line"), 120s);
        QCOMPARE(raw.records.size(), 100000);
        QCOMPARE(boost::json::value(raw.header),
                 json::parse(
                     std::string_view(R"({"account":"Cash","openingBalance":100,"closingBalance":100100})")));
    }

    // What cannot be made fails the read with its own message: a line, the
    // header's member, the array itself.
    void aBadPartFailsTheRead_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("a line without id")
            << R"({"openingBalance":1,"lines":[{"amount":1}],"closingBalance":1})"
            << "Unexpected data: a line has no id.";
        // The lines are all good here, so the failure can only come from making the header.
        QTest::newRow("a balance that is text") << QString::fromStdString(ledger(3, "\"a hundred\""))
                                                << "Unexpected data: the opening balance is not a number.";
        // Both balances are valid, which leaves the absent array as the sole reason to fail.
        QTest::newRow("no lines") << R"({"openingBalance":1,"closingBalance":1})"
                                  << "Unexpected data: the answer has no \"lines\".";
        QTest::newRow("an empty answer") << ""
                                         << "Unexpected data: the answer has no \"lines\".";
    }
    void aBadPartFailsTheRead()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        StandinServer server;
        server.reply("GET", "/ledger", Reply::json(answer.toStdString()));
        ApiClient client(server.baseUrl());
        try {
            wait(readStreamedObject<Line, Header>(client, QStringLiteral("/ledger"), {}, "lines",
                                                  "ledger line"));
            QFAIL("no failure");
        } catch (const json::FormatError &e) {
            QCOMPARE(e.message(), message);
        }
        QTRY_COMPARE(client.unfinished(), 0);
    }

    // However a read fails (a line, the header, the answer's end), the lines
    // made so far are let go on its own thread.
    void whatAFailedReadHeldGoesOffTheInterfaceThread_data()
    {
        QTest::addColumn<QString>("tail"); // after 300 lines
        QTest::newRow("a line that cannot be made") << R"(,{"amount":1}],"openingBalance":1})";
        QTest::newRow("a header that cannot be made") << R"(],"openingBalance":"none"})";
        QTest::newRow("cut short") << ",";
    }
    void whatAFailedReadHeldGoesOffTheInterfaceThread()
    {
        QFETCH(QString, tail);
        std::string answer = ledger(300);
        // Cuts the text right after the last line's closing brace, leaving the array open for the
        // tail to continue or abandon. The text searched for has to match what ledger() writes.
        answer.resize(answer.find("],\"closingBalance\""));
        // Removes the 21 characters of the opening balance, so the one in the tail is the only one
        // and can spoil the header after all 300 lines have been made.
        answer.erase(answer.find("\"openingBalance\":100,"), 21);
        StandinServer server;
        server.reply("GET", "/ledger", Reply::json(answer + tail.toStdString()));
        ApiClient client(server.baseUrl());
        TalliedLine::tally = std::make_shared<FreeTally>();
        QVERIFY_THROWS_EXCEPTION(
            json::FormatError, wait(readStreamedObject<TalliedLine, Header>(client, QStringLiteral("/ledger"),
                                                                            {}, "lines", "ledger line")));
        // Comes before the counts are read, so they are not taken while the client still has work
        // open.
        QTRY_COMPARE(client.unfinished(), 0);
        // The 300 good lines precede each tail, so at least that many must have been freed off the
        // interface thread.
        QVERIFY(TalliedLine::tally->elsewhere.load() >= 300);
        QCOMPARE(TalliedLine::tally->onInterfaceThread.load(), 0);
        // The static pointer would otherwise hold on to this row's tally after the test ends.
        TalliedLine::tally.reset();
    }
};

// Creates a QCoreApplication without a GUI, which is the object the thread check compares against.
QTEST_GUILESS_MAIN(TestStreamedObject)
#include "tst_streamed_object.moc"
