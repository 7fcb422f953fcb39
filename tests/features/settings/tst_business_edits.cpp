// What the business form makes of its texts: ad image lines, the logo's
// bytes, kiosk links and how a figure is shown.
#include "features/settings/business/business_edits.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace tandivo;
using namespace tandivo::settings;

// Lets the optional be a column of the test data, which stores its values as QVariant. It must
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Encodes a small image in memory, so the bytes are a real PNG and no image file is needed beside
// the test.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestBusinessEdits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void adImagesAreTheNonEmptyTrimmedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("images");
        QTest::newRow("spaces, an empty line")
            << "  https://a.example/1.png \n\nhttps://a.example/2.png"
            << QStringList{"https://a.example/1.png", "https://a.example/2.png"};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("only blank lines") << " \n\t\n" << QStringList{};
        // Splitting at "\n" would leave a "\r" at the end of each line; it counts as white space
        // and goes with the trimming. The end of the last line adds no empty entry.
        QTest::newRow("Windows line ends") << "a.png\r\nb.png\r\n" << QStringList{"a.png", "b.png"};
        QTest::newRow("order kept, repeats kept") << "b\na\nb" << QStringList{"b", "a", "b"};
    }
    void adImagesAreTheNonEmptyTrimmedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, images);
        QCOMPARE(adImagesFrom(text), images);
    }

    void logoBytesFromADataAddressOrBareBase64_data()
    {
        const QByteArray png = pngBytes();
        const QString base64 = QString::fromLatin1(png.toBase64());
        QTest::addColumn<std::optional<QString>>("logo");
        QTest::addColumn<QByteArray>("bytes"); // empty: none
        QTest::newRow("data address") << std::optional<QString>("data:image/png;base64," + base64) << png;
        QTest::newRow("bare Base64") << std::optional<QString>(base64) << png;
        QTest::newRow("none") << std::optional<QString>() << QByteArray();
        QTest::newRow("empty") << std::optional<QString>(QString()) << QByteArray();
        QTest::newRow("not Base64") << std::optional<QString>("not a logo!") << QByteArray();
        QTest::newRow("data address without data")
            << std::optional<QString>("data:image/png;base64,") << QByteArray();
        QTest::newRow("outside Latin-1") << std::optional<QString>(QStringLiteral("日本")) << QByteArray();
        // Only the first comma ends the prefix.
        QTest::newRow("comma in the data")
            << std::optional<QString>("data:x," + base64 + ",AAAA") << QByteArray();
    }
    void logoBytesFromADataAddressOrBareBase64()
    {
        QFETCH(std::optional<QString>, logo);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> read = logoBytes(logo);
        QCOMPARE(read.value_or(QByteArray()), bytes);
        // The comparison above treats no value and empty bytes alike. This line tells them apart:
        // a logo without bytes must be no value at all, never an empty array.
        QCOMPARE(read.has_value(), !bytes.isEmpty());
    }

    void kioskLinksOnePerAddressInOrder()
    {
        QCOMPARE(kioskUrls({"192.168.1.20", "10.0.0.5"}),
                 (QStringList{"http://192.168.1.20?kiosk=1", "http://10.0.0.5?kiosk=1"}));
        QCOMPARE(kioskUrls({}), QStringList{});
    }

    void figuresShowAsPlainDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A whole number keeps one decimal, so 1 is shown as "1.0", while other values get no
        // added zeros. The smallest is written out as "0.0001", not as "1e-04".
        QTest::newRow("whole") << 1.0 << "1.0";
        QTest::newRow("cent") << 0.01 << "0.01";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("tiny, no exponent") << 0.0001 << "0.0001";
    }
    void figuresShowAsPlainDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(decimalText(value), text);
    }
};

// The functions under test take and return plain values, and QImage works without a screen, so no
// GUI application is started.
QTEST_GUILESS_MAIN(TestBusinessEdits)
#include "tst_business_edits.moc"
