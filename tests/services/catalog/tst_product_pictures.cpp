// Product pictures for the tiles: only web addresses are fetched, never with
// the session's token, within a size limit, and anything else ends as the
// can't-load placeholder (failed) without reading a local file.

#include "standin_server.h"
#include "test_home.h"

#include "services/catalog/product_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using State = catalog::ProductPictures::State;

namespace {

// Builds a PNG in memory, so the test needs no picture files. One flat colour compresses very
// well: 900 by 600 pixels stays far below the 200000 bytes allowed further down.
std::string png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

// QTest calls fetchOrPlaceholder() once for each row of fetchOrPlaceholder_data(), and each run
// gets its own home, server and picture store, so no row sees another's cache.
class TestPosPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fetchOrPlaceholder_data()
    {
        QTest::addColumn<QString>("path");    // served by the stand-in; "" for an address of its own
        QTest::addColumn<QString>("address"); // "%1": the stand-in, "%2": a picture file here
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("requests");
        QTest::newRow("a picture, scaled down") << "/p.png"
                                                << "%1/p.png" << int(State::ready) << 1;
        QTest::newRow("a local file is never read") << ""
                                                    << "file://%2" << int(State::failed) << 0;
        QTest::newRow("no host") << ""
                                 << "http:///p.png" << int(State::failed) << 0;
        QTest::newRow("another scheme") << ""
                                        << "ftp://127.0.0.1/p.png" << int(State::failed) << 0;
        QTest::newRow("over the size limit") << "/big.png"
                                             << "%1/big.png" << int(State::failed) << 1;
        QTest::newRow("not a picture") << "/text"
                                       << "%1/text" << int(State::failed) << 1;
        QTest::newRow("refused") << "/gone.png"
                                 << "%1/gone.png" << int(State::failed) << 1;
        // The one request is the redirect itself. Following it to the file would not show in the
        // count, so here the failed state is the proof.
        QTest::newRow("redirected to a local file") << "/moved"
                                                    << "%1/moved" << int(State::failed) << 1;
    }
    void fetchOrPlaceholder()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        QFETCH(int, state);
        QFETCH(int, requests);
        TestHome home;
        QFile secret(home.file(QStringLiteral("secret.png")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        // A picture that really decodes: if it were read after all, the state would be ready and
        // the row would fail.
        secret.write(QByteArray::fromStdString(png(10, 10)));
        secret.close();

        StandinServer server;
        server.reply("GET", "/p.png", Reply::text(png(900, 600), "image/png"));
        // Starts with the same valid picture as /p.png, so only the 300000 bytes added behind it,
        // over the limit of 200000, set it apart.
        server.reply("GET", "/big.png", Reply::text(png(900, 600) + std::string(300000, '\0'), "image/png"));
        server.reply("GET", "/text", Reply::text("<html>no</html>", "text/html"));
        server.reply("GET", "/gone.png", Reply::text("", "image/png", 404));
        Reply moved = Reply::text("", "text/plain", 302);
        moved.headers.push_back({"Location", "file://" + secret.fileName().toStdString()});
        server.reply("GET", "/moved", moved);

        catalog::ProductPictures::Limits limits;
        limits.maxBytes = 200000;
        catalog::ProductPictures pictures(limits);
        // Connected before the first lookup, so the signal can't be missed.
        QSignalSpy told(&pictures, &catalog::ProductPictures::pictureReady);
        // replace() leaves an address without a marker as it is, where arg() would warn about the
        // missing one.
        const QString url = QString(address)
                                .replace(QLatin1String("%1"), server.baseUrl())
                                .replace(QLatin1String("%2"), secret.fileName());
        catalog::ProductPictures::Lookup first = pictures.picture(url);
        // Failed fetches must signal too, not only good ones. Addresses turned down without a
        // request have nothing to wait for.
        if (requests > 0) {
            QCOMPARE(first.state, State::loading);
            QTRY_COMPARE(told.size(), 1);
        }
        const catalog::ProductPictures::Lookup now = pictures.picture(url);
        QCOMPARE(int(now.state), state);
        // 900 by 600 brought down to a width of 400 gives a height of 266.67, expected as 266.
        if (now.state == State::ready)
            QCOMPARE(now.image.size(), QSize(400, 266));
        // Asked again: from memory, not fetched twice.
        pictures.picture(url);
        // Gives a wrongly repeated request time to reach the server before the count.
        QTest::qWait(20);
        QCOMPARE(int(server.requests().size()), requests);
        for (const RecordedRequest &r : server.requests()) {
            QVERIFY(!r.hasHeader("Authorization"));
            QVERIFY(!r.hasHeader("Cookie"));
        }
    }

    void emptyAddressIsNoPicture()
    {
        // No address is a state of its own, apart from failed.
        catalog::ProductPictures pictures;
        QCOMPARE(pictures.picture(QString()).state, State::none);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(TestPosPictures)
#include "tst_product_pictures.moc"
