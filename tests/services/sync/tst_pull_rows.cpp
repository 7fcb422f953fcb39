// Reading a pull answer chunk by chunk: every element comes out as the JSON
// text it came in, with its id, wherever the chunks split the text.

#include "services/sync/pull_rows.h"

#include "core/json.h"

#include <QTest>

#include <string>
#include <tuple>
#include <vector>

using namespace tandivo;

namespace {

// Owns its strings, so rows can be kept and compared after the reader is gone. The defaulted
// comparison covers table, id and text, and comparing two vectors of rows also checks their order.
struct Row
{
    db::ReferenceTable table;
    std::string id;
    std::string json;
    bool operator==(const Row &) const = default;
};

// Feeds `answer` in pieces of `chunk` bytes and collects the rows in the order they are handed
// over. `chunk` must be above zero, or the loop never advances. A FormatError from the reader
// passes through to the caller, and the rows gathered so far are lost with it.
std::vector<Row> readInChunks(std::string_view answer, size_t chunk,
                              QList<sync::RejectedRow> *rejected = nullptr)
{
    std::vector<Row> rows;
    sync::PullRowReader reader;
    const sync::PullRowReader::RowFn add = [&rows](db::ReferenceTable t, std::string_view id,
                                                   std::string_view json) {
        rows.push_back({t, std::string(id), std::string(json)});
    };
    // `substr` shortens the last piece: 10 bytes in chunks of 7 go in as 7 and 3. An empty answer
    // causes no write at all.
    for (size_t at = 0; at < answer.size(); at += chunk)
        reader.write(answer.substr(at, chunk), add);
    // Needed after the last write: only here can the reader learn that no more text follows, so an
    // empty or cut-off answer shows up as malformed.
    reader.finish();
    if (rejected)
        *rejected = reader.rejected();
    return rows;
}

// A text of `n` bytes, which JSON writes as it is.
std::string longText(size_t n)
{
    return std::string(n, 'x');
}

// A customer object of these members.
QByteArray customer(const std::string &members)
{
    return QByteArray::fromStdString("{" + members + "}");
}

// An answer with escapes, a byte-order mark, nested ids, lists and keys to
// skip; the rows it must give; the product's text as it must come out.
std::tuple<std::string, std::vector<Row>, std::string> splitFixture()
{
    // The number 12345678901234567890 is beyond the signed 64-bit range, and -0.5e3 would likely
    // be respelled if it went through a double, so both show that numbers are passed on as text.
    // The ids inside `nested` must not replace the product's own.
    const std::string product =
        R"({"id":"p\"1","name":"Caf\u00e9 \\ \"x\"\n\u0001","price":-0.5e3,"n":12345678901234567890,)"
        R"("tags":[[],{},[1,{"a":null}],true,false],"nested":{"id":7,"deep":{"id":"not this"}}})";
    // Here the id follows another member, while the product has it first.
    const std::string customer = R"({"name":"C","id":"c1"})";
    // The `products` key inside `skip` holds a number and lies one level down; taking it for the
    // real list would break the read. `more` checks that unknown keys are also passed over after
    // the last list.
    const std::string answer = "\xEF\xBB\xBF { \"skip\" : {\"products\":5}, \"products\" : [ " + product +
                               " ], \"customers\":[" + customer + "],\"stockItems\":[],\"more\":[1,2]}\n ";
    // Escapes come out in the one canonical form; everything else as sent.
    const std::string productOut =
        "{\"id\":\"p\\\"1\",\"name\":\"Caf\xC3\xA9 \\\\ \\\"x\\\"\\n\\u0001\",\"price\":-0.5e3,"
        "\"n\":12345678901234567890,\"tags\":[[],{},[1,{\"a\":null}],true,false],"
        "\"nested\":{\"id\":7,\"deep\":{\"id\":\"not this\"}}}";
    // The id is compared unescaped, as p"1, while the same id inside the row's JSON keeps its
    // backslash.
    const std::vector<Row> expected{{db::ReferenceTable::Products, "p\"1", productOut},
                                    {db::ReferenceTable::Customers, "c1", customer}};
    return {answer, expected, productOut};
}

} // namespace

class TestPullRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elementsKeepTheirTextAcrossChunks()
    {
        const auto [answer, expected, productOut] = splitFixture();
        // Chunks of one byte split the text at every possible place, including inside the
        // byte-order mark, the escapes and the numbers. The last size hands over the whole answer
        // in one write.
        for (size_t chunk : {size_t(1), size_t(2), size_t(7), answer.size()}) {
            const std::vector<Row> rows = readInChunks(answer, chunk);
            QVERIFY2(rows == expected, qPrintable(QStringLiteral("chunks of %1").arg(chunk)));
        }
        // Guards the fixture itself: the expected text must be valid JSON too.
        QVERIFY(json::parse(productOut).is_object());
    }

    // An element holding a text over 1 MiB is left out whole, never cut,
    // and named; the elements around it come through.
    void elementWithATextOverTheLimitIsLeftOut_data()
    {
        // Taken from the reader, so the rows below stay on the boundary if the limit changes. The
        // backslash row needs an even limit: an odd run would escape the closing quote.
        const size_t limit = sync::PullRowReader::maxTextBytes;
        QTest::addColumn<QByteArray>("element"); // the second customer
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("rejectedId");
        QTest::newRow("name at the limit")
            << customer("\"id\":\"c2\",\"name\":\"" + longText(limit) + "\"") << true << QString();
        QTest::newRow("name one byte over")
            << customer("\"id\":\"c2\",\"name\":\"" + longText(limit + 1) + "\"") << false << "c2";
        // The reader has to go on through the rest of the element to find the id it reports.
        QTest::newRow("id after the long text")
            << customer("\"name\":\"" + longText(10 * limit) + "\",\"id\":\"c2\"") << false << "c2";
        QTest::newRow("text in a nested list")
            << customer("\"id\":\"c2\",\"notes\":[{\"t\":\"" + longText(limit + 5) + "\"}]") << false << "c2";
        QTest::newRow("key over the limit")
            << customer("\"id\":\"c2\",\"" + longText(limit + 1) + "\":1") << false << "c2";
        // An id too long to keep is reported by its first 200 characters.
        QTest::newRow("id over the limit, named by its start")
            << customer("\"id\":\"" + longText(limit + 1) + "\"") << false
            << QString::fromStdString(longText(200));
        // Escapes count as the text they stand for: each pair of backslashes written is one.
        QTest::newRow("escapes counted as the text they stand for")
            << customer("\"id\":\"c2\",\"name\":\"" + std::string(limit + 2, '\\') + "\"") << true
            << QString();
    }
    void elementWithATextOverTheLimitIsLeftOut()
    {
        QFETCH(QByteArray, element);
        QFETCH(bool, kept);
        QFETCH(QString, rejectedId);
        // The tested element sits between c1 and c3, so a reader that lost its place while
        // skipping would lose or spoil c3.
        const std::string answer = R"({"products":[{"id":"p1"}],"customers":[{"id":"c1"},)" +
                                   element.toStdString() + R"(,{"id":"c3"}],"stockItems":[]})";
        // With 64 KiB chunks a text at the limit spans many writes, so its length has to be
        // counted across them; the second size delivers it in one.
        for (size_t chunk : {size_t(64 * 1024), answer.size()}) {
            QList<sync::RejectedRow> rejected;
            const std::vector<Row> rows = readInChunks(answer, chunk, &rejected);
            std::vector<std::string> ids;
            for (const Row &r : rows)
                ids.push_back(r.id);
            const std::vector<std::string> expected = kept ? std::vector<std::string>{"p1", "c1", "c2", "c3"}
                                                           : std::vector<std::string>{"p1", "c1", "c3"};
            QCOMPARE(ids, expected);
            if (kept) {
                QVERIFY(rejected.isEmpty());
                // Index 2 is c2, after p1 and c1.
                QCOMPARE(rows[2].json, element.toStdString());
            } else {
                QCOMPARE(rejected, (QList<sync::RejectedRow>{{db::ReferenceTable::Customers, rejectedId}}));
            }
        }
    }

    // Each row breaks one rule: complete JSON, nothing after the closing brace, a text id directly
    // in the element, objects as elements, a list under each table's key.
    void malformedAnswersFail_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty") << "";
        // Everything up to the cut is well formed, so only the end of input reveals the fault.
        QTest::newRow("cut short") << R"({"products":[{"id":"a"})";
        QTest::newRow("trailing text") << R"({"products":[],"customers":[],"stockItems":[]} x)";
        QTest::newRow("id in a nested object only")
            << R"({"products":[{"x":{"id":"a"}}],"customers":[],"stockItems":[]})";
        QTest::newRow("id a list") << R"({"products":[{"id":["a"]}],"customers":[],"stockItems":[]})";
        QTest::newRow("element a number") << R"({"products":[],"customers":[3],"stockItems":[]})";
        QTest::newRow("list a text") << R"({"products":[],"customers":[],"stockItems":"none"})";
        QTest::newRow("not JSON") << R"({"products":[}])";
    }

    void malformedAnswersFail()
    {
        QFETCH(QString, answer);
        const std::string text = answer.toStdString();
        // Passes only if a FormatError leaves `readInChunks`, whether from a write or from the
        // final `finish`. Chunks of 3 bytes also split keys and values.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, readInChunks(text, 3));
    }
};

// Runs the slots without a GUI; a `_data` slot is called before the test of the same name, which
// then runs once per row.
QTEST_GUILESS_MAIN(TestPullRows)
#include "tst_pull_rows.moc"
