// The till's customer-facing displays: the pole display following the cart
// over a real pseudo-terminal, its writes off the interface thread with the
// newest state winning, and the customer-display message in both forms.
#include "till_rig.h"

#include "core/json_writer.h"
#include "features/pos/displays/customer_display.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/sheets/row_button_view.h"
#include "platform/serial/qt_serial_writer.h"
#include "pty_pair.h"
#include "services/devices/pole_protocol.h"
#include "services/devices/pole_text.h"
#include "services/settings/business_settings.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>

using namespace tandivo;
using namespace tandivo::test;

namespace {

QByteArray frame(const QString &name, const QString &amount, const QString &total)
{
    return devices::poleBytes(devices::PoleProtocol::plain, devices::nameAndAmount(name, amount),
                               devices::nameAndAmount(QStringLiteral("TOTAL"), total));
}

// Reads the other end while the till's event loop runs (the writes go on
// from it), until `wanted` bytes came and then for `quietMs` more.
QByteArray readWhileRunning(PtyPair &pty, qsizetype wanted, int quietMs)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < wanted && timer.elapsed() < 10000) {
        QCoreApplication::processEvents();
        got += pty.readFor(10);
    }
    timer.restart();
    while (timer.elapsed() < quietMs) {
        QCoreApplication::processEvents();
        got += pty.readFor(10);
    }
    return got;
}

// What reached the display since the last look: the expected frame, once or
// repeated (a refresh with the same text), after at most late repeats of the
// frame expected before, and nothing else.
void expectFrames(PtyPair &pty, const QByteArray &expected, const QByteArray &before = QByteArray())
{
    const QByteArray got = readWhileRunning(pty, expected.size(), 150);
    const auto repeats = [](const QByteArray &text, const QByteArray &frame) {
        return !text.isEmpty() && text.size() % frame.size() == 0 &&
               text == frame.repeated(text.size() / frame.size());
    };
    bool matched = repeats(got, expected);
    for (QByteArray late = before; !matched && !before.isEmpty() && got.startsWith(late); late += before)
        matched = repeats(got.mid(late.size()), expected);
    QVERIFY2(matched, qPrintable(QStringLiteral("got %1, wanted %2")
                                     .arg(QString::fromLatin1(got.toHex(' ')),
                                          QString::fromLatin1(expected.toHex(' ')))));
}

devices::HardwareProfile poleOn(const QString &port)
{
    return profileWith(
        {.poleEnabled = true, .polePort = port, .poleBaud = 9600, .poleProtocol = QStringLiteral("plain")});
}

} // namespace

class TestPosTillDisplays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Last line and total after each change, even when an earlier line
    // changed; cleared when the cart empties.
    void poleFollowsTheCartOnARealTerminal()
    {
        PtyPair pty;
        platform::QtSerialWriter serial;
        TillRig rig(RigParts{.serial = &serial});
        rig.devices.setProfile(poleOn(pty.devicePath()));
        pos::PosScreen *till = rig.openTill();
        const QByteArray cleared = devices::poleClear(devices::PoleProtocol::plain);
        expectFrames(pty, cleared); // the till opened on an empty cart

        const QByteArray cola =
            frame(QStringLiteral("Cola 500ml"), QStringLiteral("GHS 6.00"), QStringLiteral("GHS 6.00"));
        till->onScan(QStringLiteral("6001"));
        expectFrames(pty, cola, cleared);
        const QByteArray bread =
            frame(QStringLiteral("Bread Loaf"), QStringLiteral("GHS 20.00"), QStringLiteral("GHS 26.00"));
        till->onScan(QStringLiteral("SKU-bread"));
        expectFrames(pty, bread, cola);
        // One more cola: its line is not the last; the pole keeps the bread with the new total.
        const QByteArray breadAgain =
            frame(QStringLiteral("Bread Loaf"), QStringLiteral("GHS 20.00"), QStringLiteral("GHS 32.00"));
        till->onScan(QStringLiteral("6001"));
        expectFrames(pty, breadAgain, bread);
        // The bread's line goes: the cola's is now the last.
        const QByteArray colas =
            frame(QStringLiteral("Cola 500ml"), QStringLiteral("GHS 12.00"), QStringLiteral("GHS 12.00"));
        rig.cart().removeLine(rig.cart().lines().last());
        expectFrames(pty, colas, breadAgain);
        rig.cart().clear();
        expectFrames(pty, cleared, colas);
    }

    void nothingIsWrittenWhileThePoleIsOff_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("port");
        QTest::newRow("switched off") << false << "COM3";
        QTest::newRow("no port") << true << "";
        QTest::newRow("only spaces for a port") << true << "  ";
    }
    void nothingIsWrittenWhileThePoleIsOff()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, port);
        TillRig rig;
        rig.devices.setProfile(profileWith({.poleEnabled = enabled, .polePort = port}));
        pos::PosScreen *till = rig.openTill();
        till->onScan(QStringLiteral("6001"));
        rig.cart().clear();
        rig.devices.settle();
        QCOMPARE(rig.devices.serial.writes.size(), 0);
    }

    // A display that takes its time: the interface goes on (it changes the
    // cart three times during one write), the writes stay on the serial
    // thread, and only the newest of the waiting states is written next.
    void aSlowDisplayNeverQueuesUp()
    {
        TillRig rig;
        rig.devices.setProfile(profileWith({.poleEnabled = true, .polePort = QStringLiteral("COM3")}));
        pos::PosScreen *till = rig.openTill();
        rig.devices.settle();
        rig.devices.serial.writes.clear();
        int during = 0;
        rig.devices.serial.whileWriting = [&] {
            if (during++ > 0)
                return;
            till->onScan(QStringLiteral("SKU-bread"));
            till->onScan(QStringLiteral("SKU-bread"));
            till->onScan(QStringLiteral("SKU-phone"));
        };
        till->onScan(QStringLiteral("6001"));
        QTRY_COMPARE(during, 2);
        rig.devices.settle();
        const QList<FakeSerialWriter::Write> writes = rig.devices.serial.writes;
        QCOMPARE(writes.size(), 2);
        QVERIFY(writes[0].bytes.contains("Cola 500ml"));
        QVERIFY(writes[1].bytes.contains("Phone X"));
        QVERIFY(writes[1].bytes.contains("GHS 1046.00"));
        for (const FakeSerialWriter::Write &w : writes)
            QVERIFY(w.thread != QThread::currentThread());
    }

    // Scrolling the order lines refreshes the displays only for a move of
    // 1 percent or more; the pole then shows the same text again.
    void scrollingTheLines()
    {
        QStringList products;
        for (int i = 0; i < 40; ++i)
            products << productText(QStringLiteral("p%1").arg(i), QStringLiteral(R"("basePrice":1)"));
        TillRig rig(QStringLiteral("ADMIN"), true, products);
        rig.devices.setProfile(profileWith({.poleEnabled = true, .polePort = QStringLiteral("COM3")}));
        pos::PosScreen *till = rig.openTill();
        for (int i = 0; i < 40; ++i)
            till->onScan(QStringLiteral("SKU-p%1").arg(i));
        QCoreApplication::processEvents();
        rig.devices.settle();
        QScrollBar *scroll = till->orderPanel()->lineView()->verticalScrollBar();
        QVERIFY(scroll->maximum() > 200);
        scroll->setValue(scroll->minimum());
        rig.devices.settle();
        // A busy machine may still be delivering what the scans wrote: wait
        // until the pole has been quiet for a while before counting.
        for (qsizetype seen = -1; seen != rig.devices.serial.writes.size();) {
            seen = rig.devices.serial.writes.size();
            QTest::qWait(150);
            rig.devices.settle();
        }
        const QByteArray last = rig.devices.serial.writes.last().bytes;
        rig.devices.serial.writes.clear();
        const int range = scroll->maximum() - scroll->minimum();
        scroll->setValue(scroll->minimum() + range / 200);
        rig.devices.settle();
        QCOMPARE(rig.devices.serial.writes.size(), 0);
        scroll->setValue(scroll->minimum() + range / 20);
        rig.devices.settle();
        // The display follows the scroll on its own timer: a busy machine may
        // run it after the queue above was settled.
        QTRY_COMPARE(rig.devices.serial.writes.size(), 1);
        QCOMPARE(rig.devices.serial.writes[0].bytes, last);
    }

    void customerDisplayMessage()
    {
        TillRig rig;
        BusinessSettings settings;
        settings.shopName = QStringLiteral("Kofi & Sons <Accra>");
        settings.currency = QStringLiteral("NGN");
        settings.adHeadline = QStringLiteral("Fresh bread daily");
        settings.adImages = {QStringLiteral("a.png"), QStringLiteral("b.png")};
        settings.momoNumber = QStringLiteral("0244000000");
        settings.momoCode = QStringLiteral("*170*1");
        pos::CartProvider &cart = rig.cart();
        QCOMPARE(json::toJsonText(pos::customerDisplayMessage(settings, cart, false, 0)),
                 QStringLiteral(R"({"type":"idle","shopName":"Kofi & Sons <Accra>","logo":null,)"
                                R"("adHeadline":"Fresh bread daily","adImages":["a.png","b.png"]})"));

        wait(rig.catalog().load());
        cart.addProduct(*rig.catalog().byScannedCode(QStringLiteral("6001")));
        cart.addProduct(*rig.catalog().byScannedCode(QStringLiteral("6001")));
        cart.addProduct(*rig.catalog().byScannedCode(QStringLiteral("SKU-bread")));
        cart.setDiscount(cart.lines().last(), 12.5);
        settings.logoData = QStringLiteral("data:image/png;base64,AAAA");
        QCOMPARE(json::toJsonText(pos::customerDisplayMessage(settings, cart, true, 0.25)),
                 QStringLiteral(R"({"type":"cart","shopName":"Kofi & Sons <Accra>","currency":"NGN",)"
                                R"("logo":"data:image/png;base64,AAAA","lines":[)"
                                R"({"name":"Cola 500ml","qty":2.0,"unitPrice":6.0,"total":12.0},)"
                                R"({"name":"Bread Loaf","qty":1.0,"unitPrice":20.0,"total":17.5}],)"
                                R"("subtotal":29.5,"tax":0.0,"total":29.5,"paying":true,"scroll":0.25,)"
                                R"("momoNumber":"0244000000","momoCode":"*170*1"})"));
    }

    void publicLinks()
    {
        QCOMPARE(pos::bookingUrlForSlug(QStringLiteral("amas-shop")), QStringLiteral("?book=amas-shop"));
        QCOMPARE(pos::selfOrderUrlForSlug(QStringLiteral("amas-shop")), QStringLiteral("?order=amas-shop"));
        QCOMPARE(pos::selfOrderUrlForSlug(QStringLiteral("amas-shop"), QStringLiteral("t7")),
                 QStringLiteral("?order=amas-shop&table=t7"));
    }
};

QTEST_MAIN(TestPosTillDisplays)
#include "tst_pos_till_displays.moc"
