// Pictures kept by the built service: a picture sent as a data URL comes
// back byte for byte from the address answered, on the stand-in itself and
// without a token; what is no picture, says it is another kind, does not
// decode or is over the cap is refused, and so is a cashier.
#include "standin_process.h"

#include <boost/json/object.hpp>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Held as decoded bytes, so that the body served later can be compared with them directly.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

// The service reads the picture from the field "dataUrl"; needsARightAndADataUrl sends an object
// without it and expects 400.
bj::object upload(const std::string &dataUrl)
{
    return bj::object{{"dataUrl", dataUrl}};
}

// The type is inserted as given, even when it is empty: dataUrl("", kPng) begins with
// "data:;base64,".
std::string dataUrl(const std::string &type, const QByteArray &bytes)
{
    return "data:" + type + ";base64," + bytes.toBase64().toStdString();
}

} // namespace

// The service and the administrator's token are set up once and shared. Uploads therefore add up
// over the tests, and none of them may count on an empty picture store.
class TestStandinImages : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void keptAndServed()
    {
        const Answer a =
            m_service->send("POST", "/product-images/upload", upload(dataUrl("image/png", kPng)), m_admin);
        QCOMPARE(a.status, 201);
        const std::string url(a.json().at("url").as_string());
        const std::string base = m_service->baseUrl().toStdString();
        // The address must be absolute and start with this service's own base. That is also what
        // makes it valid to cut the base off below and request the remaining path, which starts
        // with "/product-images/".
        QVERIFY2(url.starts_with(base + "/product-images/"), url.c_str());
        const Answer served = m_service->get(url.substr(base.size()));
        QCOMPARE(served.status, 200);
        QCOMPARE(QByteArray::fromStdString(served.body), kPng);
        // A second picture has an address of its own.
        const Answer b =
            m_service->send("POST", "/product-images/upload", upload(dataUrl("", kPng)), m_admin);
        QCOMPARE(b.status, 201);
        // The bytes are the same as in the first upload, so equal pictures are not merged into one
        // address.
        QVERIFY(b.json().at("url") != a.json().at("url"));
        QCOMPARE(m_service->get("/product-images/img-999.png").status, 404);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<int>("status");
        QTest::newRow("no data url") << QByteArray("http://example.invalid/a.png") << 400;
        // Has a type and a comma but lacks the ";base64" marker, so the data is not in the
        // accepted form.
        QTest::newRow("not base64") << QByteArray("data:image/png,abc") << 400;
        QTest::newRow("base64 broken") << QByteArray("data:image/png;base64,%%%%") << 400;
        // The base64 is valid here and only the decoded bytes are wrong, so the service has to
        // look at the content and not just at the type named.
        QTest::newRow("text said to be a png")
            << QByteArray::fromStdString(dataUrl("image/png", "hello there")) << 400;
        QTest::newRow("png said to be a jpeg")
            << QByteArray::fromStdString(dataUrl("image/jpeg", kPng)) << 400;
        // The picture is followed by 5 * 1024 * 1024 = 5242880 filler bytes, which puts the
        // decoded size just over 5 MiB. The answer must be 413 and not 400: size is reported
        // differently from bad content.
        QTest::newRow("over the cap")
            << QByteArray::fromStdString(dataUrl("image/png", kPng + QByteArray(5 * 1024 * 1024, 'x')))
            << 413;
    }
    void refused()
    {
        QFETCH(QByteArray, url);
        QFETCH(int, status);
        QCOMPARE(m_service->send("POST", "/product-images/upload", upload(url.toStdString()), m_admin).status,
                 status);
    }

    void needsARightAndADataUrl()
    {
        // The cashier is signed in but lacks the right, hence 403; the last request has no token
        // at all, hence 401. The request between them uses the administrator, so its 400 can only
        // come from the missing "dataUrl".
        const std::string cashier = m_service->signIn(kDemoCashier);
        const Answer a =
            m_service->send("POST", "/product-images/upload", upload(dataUrl("image/png", kPng)), cashier);
        QCOMPARE(a.status, 403);
        QCOMPARE(a.json().at("error"), bj::value("You do not have permission to do that."));
        QCOMPARE(m_service->send("POST", "/product-images/upload", bj::object{{"url", "x"}}, m_admin).status,
                 400);
        QCOMPARE(m_service->send("POST", "/product-images/upload", upload(dataUrl("image/png", kPng))).status,
                 401);
    }
};

int main(int argc, char **argv)
{
    // Qt Test needs an application object for its event loop, and it has to exist before qExec
    // runs. The core application does without a display.
    QCoreApplication app(argc, argv);
    TestStandinImages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_standin_images.moc"
