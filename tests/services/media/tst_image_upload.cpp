// A picture from the computer to the service: only pictures, by their bytes,
// up to the cap, are sent, as a data URL holding exactly the file; the
// address answered is given back; a refusal or an answer without an address
// fails.
#include "services/media/image_upload.h"

#include "core/user_error.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

constexpr const char *kServed = "http://127.0.0.1:9/product-images/img-1.png";

QByteArray encoded(const char *format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString written(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

class TestImageUpload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The type comes from the bytes, whatever the file is called.
    void dataUrls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type"); // "" when refused
        QTest::newRow("png") << "room.png" << encoded("PNG") << "image/png";
        QTest::newRow("jpeg named .png") << "room.png" << encoded("JPEG") << "image/jpeg";
        QTest::newRow("gif") << "room" << QByteArray("GIF89a\x01\x00\x01\x00", 10) << "image/gif";
        QTest::newRow("webp") << "room.webp" << QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16)
                              << "image/webp";
        QTest::newRow("text named .jpg") << "notes.jpg" << QByteArray("just some words") << "";
        QTest::newRow("empty") << "empty.png" << QByteArray() << "";
        QTest::newRow("RIFF but audio") << "a.webp" << QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16) << "";
    }
    void dataUrls()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        QTemporaryDir dir;
        const QString path = written(dir, name, bytes);
        if (type.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(UserError, media::imageDataUrl(path));
            return;
        }
        const QString url = media::imageDataUrl(path);
        const QString head = QStringLiteral("data:") + type + QStringLiteral(";base64,");
        QVERIFY(url.startsWith(head));
        QCOMPARE(QByteArray::fromBase64(url.mid(head.size()).toLatin1()), bytes);
    }

    // At the cap is sent, one byte over is not; a missing file is said.
    void sizeCapAndMissingFile()
    {
        QTemporaryDir dir;
        QByteArray png = encoded("PNG");
        const qint64 cap = png.size();
        QVERIFY(!media::imageDataUrl(written(dir, QStringLiteral("at.png"), png), cap).isEmpty());
        png.append(char(0));
        try {
            media::imageDataUrl(written(dir, QStringLiteral("over.png"), png), cap);
            QFAIL("a picture over the cap was read");
        } catch (const UserError &e) {
            QVERIFY(e.message().contains(QStringLiteral("too large")));
        }
        QVERIFY_THROWS_EXCEPTION(UserError, media::imageDataUrl(dir.filePath(QStringLiteral("gone.png"))));
    }

    // One request with the file as a data URL; the answered address comes back.
    void sendsTheFileAndGivesTheAddress()
    {
        QTemporaryDir dir;
        const QByteArray png = encoded("PNG");
        const QString path = written(dir, QStringLiteral("suite.png"), png);
        StandinServer server;
        server.reply("POST", "/product-images/upload",
                     Reply::json("{\"url\":\"" + std::string(kServed) + "\"}", 201));
        ApiClient client(server.baseUrl());
        const QString url = wait(media::uploadImage(client, path));
        QCOMPARE(url, QString::fromLatin1(kServed));
        const std::vector<RecordedRequest> sent = server.requestsTo("POST", "/product-images/upload");
        QCOMPARE(sent.size(), size_t(1));
        const boost::json::object body = sent[0].json().as_object();
        QCOMPARE(body.size(), size_t(1));
        QCOMPARE(std::string(body.at("dataUrl").as_string()),
                 "data:image/png;base64," + png.toBase64().toStdString());
    }

    // Nothing is sent for a file that is no picture; a refusal and an answer
    // without an address fail.
    void failures()
    {
        QTemporaryDir dir;
        StandinServer server;
        ApiClient client(server.baseUrl());
        const QString text = written(dir, QStringLiteral("menu.png"), "not a picture");
        QVERIFY_THROWS_EXCEPTION(UserError, wait(media::uploadImage(client, text)));
        QCOMPARE(server.countOf("POST", "/product-images/upload"), 0);

        const QString png = written(dir, QStringLiteral("ok.png"), encoded("PNG"));
        server.reply("POST", "/product-images/upload",
                     Reply::json(R"({"error":"The picture is too large."})", 413));
        try {
            wait(media::uploadImage(client, png));
            QFAIL("a refused upload gave an address");
        } catch (const ApiException &e) {
            QCOMPARE(e.friendlyMessage(), QStringLiteral("The picture is too large."));
        }
        server.reply("POST", "/product-images/upload", Reply::json(R"({"url":""})", 201));
        QVERIFY_THROWS_EXCEPTION(UserError, wait(media::uploadImage(client, png)));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestImageUpload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_image_upload.moc"
