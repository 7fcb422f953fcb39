// The stand-in's long answers are written as they are read. At shop size the
// first bytes of a pull reach the client while most of the answer has not
// yet been read from the store (the stand-in reports how far each answer it
// is writing has come), and the whole answer, read as the till reads it,
// holds every product, customer and stock item, each one whole.
#include "standin_process.h"

#include "data/models/product.h"
#include "services/sync/pull_rows.h"

#include "core/json.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <httplib.h>

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>

#include <exception>
#include <map>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

constexpr size_t kScale = 8000; // about 12 MB of answer: more than the socket buffers hold

// How many elements of the pull the stand-in had written when asked, or
// none when it had no pull under way.
std::optional<size_t> pullUnderWay(const StandinProcess &s, const std::string &token)
{
    const bj::value streams = s.get("/standin/streams", token).json();
    for (const bj::value &a : streams.at("unfinished").as_array())
        if (a.at("path") == bj::value("/sync/pull"))
            return size_t(a.at("elements").to_number<int64_t>());
    return std::nullopt;
}

} // namespace

class TestStandinStreams : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_token;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(
            m_dir.path(), QStringList{"--demo-scale", QString::number(kScale)}, std::chrono::minutes(3));
        m_token = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void thePullStartsBeforeItIsRead()
    {
        httplib::Client client("127.0.0.1", m_service->port());
        client.set_read_timeout(std::chrono::seconds(240));
        // A small window: what this client does not take waits at the stand-in.
        client.set_socket_options([](socket_t sock) {
            const int bytes = 8 * 1024;
            setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        });
        const httplib::Headers headers{{"Authorization", "Bearer " + m_token},
                                       {"Accept-Encoding", "identity"}};

        sync::PullRowReader reader;
        std::map<db::ReferenceTable, size_t> rows;
        std::optional<size_t> writtenAtFirstBytes;
        bool firstBytes = true;
        size_t productsRead = 0;
        std::exception_ptr failure;
        const auto row = [&](db::ReferenceTable table, std::string_view, std::string_view json) {
            ++rows[table];
            // Each product whole, as the till's catalogue reads it.
            if (table == db::ReferenceTable::Products && rows[table] % 997 == 1) {
                const bj::value v = tandivo::json::parse(json);
                Product::fromJson(v.as_object());
                ++productsRead;
            }
        };
        const httplib::Result r =
            client.Get("/sync/pull?branchId=br-accra", headers, [&](const char *data, size_t length) {
                try {
                    if (firstBytes) {
                        // While these bytes are held, the rest waits to be written.
                        writtenAtFirstBytes = pullUnderWay(*m_service, m_token);
                        firstBytes = false;
                    }
                    reader.write(std::string_view(data, length), row);
                    return true;
                } catch (...) {
                    failure = std::current_exception();
                    return false;
                }
            });
        if (failure)
            std::rethrow_exception(failure);
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        reader.finish();

        const size_t whole = rows[db::ReferenceTable::Products] + rows[db::ReferenceTable::Customers] +
                             rows[db::ReferenceTable::Stock];
        QVERIFY(rows[db::ReferenceTable::Products] > kScale);
        QVERIFY(rows[db::ReferenceTable::Customers] > kScale / 2);
        QVERIFY(rows[db::ReferenceTable::Stock] >= kScale);
        QVERIFY(productsRead > kScale / 997);
        QVERIFY2(writtenAtFirstBytes.has_value(), "the pull had ended before its first bytes arrived");
        QVERIFY2(
            *writtenAtFirstBytes < whole / 2,
            qPrintable(
                QStringLiteral("%1 of %2 elements written already").arg(*writtenAtFirstBytes).arg(whole)));
        QVERIFY(!pullUnderWay(*m_service, m_token));
    }

    // Another client is served while a pull waits for its reader.
    void aWaitingPullHoldsNoOneElse()
    {
        httplib::Client client("127.0.0.1", m_service->port());
        client.set_read_timeout(std::chrono::seconds(240));
        client.set_socket_options([](socket_t sock) {
            const int bytes = 8 * 1024;
            setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        });
        const httplib::Headers headers{{"Authorization", "Bearer " + m_token},
                                       {"Accept-Encoding", "identity"}};
        int otherStatus = 0;
        size_t bytes = 0;
        const httplib::Result r = client.Get("/sync/pull", headers, [&](const char *, size_t length) {
            if (bytes == 0) {
                const Answer saved = m_service->send(
                    "POST", "/errors/report",
                    bj::object{{"where", "till"}, {"message", "while a pull waits"}}, m_token);
                otherStatus = saved.status;
            }
            bytes += length;
            return true;
        });
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QCOMPARE(otherStatus, 204);
    }
};

QTEST_GUILESS_MAIN(TestStandinStreams)
#include "tst_standin_streams.moc"
