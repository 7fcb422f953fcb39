// The price update to a tier's customers: the retail tier left out (" Retail"
// kept), the send button off without WhatsApp or recipients, the notices,
// a preview for a tier no longer chosen dropped and the counts cleared on
// a change, the confirmation naming the tier and count, a failed send kept
// open and retried under the same clientUuid, and the result texts.
#include "stock_screen_rig.h"

#include "features/stock/catalogue/price_list_dialog.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/notice.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <atomic>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// Answers the tier list from the start, so a test only sets the preview and send answers it is
// about.
struct PriceRig : StockScreenRig
{
    PriceRig()
    {
        // The dialog drops "RETAIL" whatever its case, but does not trim names, so " Retail"
        // stays. The combo box then holds t-w at index 0 and t-s at index 1, and the tests below
        // rely on those two indexes.
        server.reply("GET", "/pricing-categories",
                     Reply::json(R"([{"id":"t-r","name":"RETAIL"},{"id":"t-w","name":"Wholesale"},)"
                                 R"({"id":"t-s","name":" Retail"}])"));
    }

    // Starts the task detached, so the test can go on to poll for the dialog by its object name.
    // Returns null, with the test marked failed, when the dialog does not appear in time.
    PriceUpdateDialog *openDialog()
    {
        StockScreen *screen = openLoaded();
        startDetached(screen->openPriceUpdate());
        PriceUpdateDialog *d = nullptr;
        // On failure QTRY_VERIFY does a bare return, which would not compile in a function
        // returning a pointer. The lambda takes that return, and d is then still null.
        [&] { QTRY_VERIFY((d = dialog<PriceUpdateDialog>("priceUpdateDialog"))); }();
        return d;
    }

    // The body of a preview answer. With the defaults, any recipient count above zero gives a
    // preview that can be sent.
    static QString preview(int recipients, bool configured = true, bool templateSet = true)
    {
        // The first arg() fills both places marked %1, so 3 gives "Prices for 3" and
        // "recipients":3. The second call then fills %2 and %3 in one pass.
        return QStringLiteral(
                   R"({"message":"Prices for %1","recipients":%1,"items":40,"whatsappConfigured":%2,"templateSet":%3})")
            .arg(recipients)
            .arg(configured ? QStringLiteral("true") : QStringLiteral("false"),
                 templateSet ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

// A missing label reads as an empty text, so a comparison fails with a message instead of the test
// crashing on a null pointer.
QString textOf(QWidget *d, const char *name)
{
    auto *l = d->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QString();
}

} // namespace

// Each test builds its own PriceRig, so the recorded requests and set answers of one never reach
// another.
class TestPriceListDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the function of the same name once for each row. Zero recipients or a missing
    // WhatsApp setup turns the button off; a missing template only changes the notice.
    void sendNeedsWhatsAppAndRecipients_data()
    {
        QTest::addColumn<int>("recipients");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("templateSet");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("notice"); // its start; empty: hidden
        QTest::newRow("ready") << 3 << true << true << true << "";
        QTest::newRow("no recipients") << 0 << true << true << false << "";
        QTest::newRow("WhatsApp not set up") << 3 << false << true << false << "WhatsApp isn't set up.";
        QTest::newRow("no template: warned, allowed")
            << 3 << true << false << true << "No WhatsApp template set.";
    }
    void sendNeedsWhatsAppAndRecipients()
    {
        QFETCH(int, recipients);
        QFETCH(bool, configured);
        QFETCH(bool, templateSet);
        QFETCH(bool, enabled);
        QFETCH(QString, notice);
        PriceRig rig;
        rig.server.reply("GET", "/pricing-notify/preview",
                         Reply::json(PriceRig::preview(recipients, configured, templateSet).toStdString()));
        PriceUpdateDialog *d = rig.openDialog();
        QVERIFY(d);
        // Both conditions are needed: not previewing could also hold before a request has begun,
        // while a message shows that an answer was taken in.
        QTRY_VERIFY(!d->isPreviewing() && d->preview().message);
        auto *tiers = d->findChild<QComboBox *>(QStringLiteral("priceTier"));
        QCOMPARE(tiers->count(), 2);
        QCOMPARE(tiers->itemText(1), QStringLiteral(" Retail"));
        // The first preview is asked for the first tier listed, without the user choosing
        // anything.
        QCOMPARE(rig.server.requestsTo("GET", "/pricing-notify/preview").front().param("pricingCategoryId"),
                 std::string("t-w"));
        QCOMPARE(textOf(d, "recipientCount"), QStringLiteral("%1 recipient(s)").arg(recipients));
        QCOMPARE(textOf(d, "itemCount"), QStringLiteral("40 priced item(s)"));
        QCOMPARE(d->confirmButton()->label(), QStringLiteral("Send to %1").arg(recipients));
        QCOMPARE(d->confirmButton()->isEnabled(), enabled);
        auto *box = d->findChild<ui::Notice *>(QStringLiteral("whatsappNotice"));
        // isVisibleTo() asks whether the box is hidden within the dialog, whatever the state of
        // the dialog's own window.
        QCOMPARE(box->isVisibleTo(d), !notice.isEmpty());
        QVERIFY(notice.isEmpty() || box->text().startsWith(notice));
        d->reject();
    }

    void onlyRetailMeansNothingToSend()
    {
        PriceRig rig;
        // Takes the place of the three tiers set by the rig's constructor, leaving the dialog with
        // an empty choice.
        rig.server.reply("GET", "/pricing-categories", Reply::json(R"([{"id":"t-r","name":"Retail"}])"));
        PriceUpdateDialog *d = rig.openDialog();
        QTRY_VERIFY(d->findChild<QWidget *>(QStringLiteral("noTiers"))->isVisible());
        QCOMPARE(textOf(d, "noTiers"),
                 QStringLiteral("No price tiers set up yet. Add Wholesale/Trade tiers first."));
        QVERIFY(!d->confirmButton()->isEnabled());
        // Counted only after the "noTiers" text is up, when the tier list has been handled and a
        // preview could have been asked for.
        QCOMPARE(rig.server.countOf("GET", "/pricing-notify/preview"), 0);
        d->reject();
    }

    void aLatePreviewOfAnotherTierIsDropped()
    {
        PriceRig rig;
        // The counts 50 and 2 tell the two answers apart, so the number shown reveals which one
        // the dialog kept.
        rig.server.route("GET", "/pricing-notify/preview", [](const RecordedRequest &r) {
            // The first tier's answer comes late, after the user chose the other.
            if (r.param("pricingCategoryId") == "t-w")
                return Reply::json(PriceRig::preview(50).toStdString()).delayed(600);
            return Reply::json(PriceRig::preview(2).toStdString());
        });
        PriceUpdateDialog *d = rig.openDialog();
        // The first request must have reached the server before the tier changes, or there would
        // be no late answer to drop.
        QTRY_COMPARE(rig.server.countOf("GET", "/pricing-notify/preview"), 1);
        auto *tiers = d->findChild<QComboBox *>(QStringLiteral("priceTier"));
        tiers->setCurrentIndex(1);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test emits it by hand.
        Q_EMIT tiers->activated(1);
        // Cleared at once: the counts of the tier left behind are gone.
        QCOMPARE(d->preview().recipients, 0);
        QCOMPARE(textOf(d, "previewText"), QStringLiteral("—"));
        QTRY_COMPARE(d->preview().recipients, 2);
        // The 900 ms outlast the 600 ms delay, giving the stale 50 its chance to overwrite the 2.
        QTest::qWait(900); // the first tier's answer has arrived by now
        QCOMPARE(d->preview().recipients, 2);
        QCOMPARE(d->tierId(), std::optional<QString>(QStringLiteral("t-s")));
        QCOMPARE(d->confirmButton()->label(), QStringLiteral("Send to 2"));
        d->reject();
    }

    void sendIsConfirmedAndRetriedUnderOneUuid()
    {
        PriceRig rig;
        rig.server.reply("GET", "/pricing-notify/preview", Reply::json(PriceRig::preview(12).toStdString()));
        // Atomic, as the test changes it while the server's handler may be reading it from another
        // thread.
        std::atomic<int> status = 0; // 0: no answer
        rig.server.route("POST", "/pricing-notify/send", [&](const RecordedRequest &) {
            if (status == 0)
                return Reply::drop();
            return Reply::json(R"({"sent":10,"failed":2,"note":"Two numbers are not on WhatsApp"})", status);
        });
        PriceUpdateDialog *d = rig.openDialog();
        QTRY_VERIFY(d->confirmButton()->isEnabled());

        // "Cancel" in the confirmation sends nothing and keeps the dialog.
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(d));
        QCOMPARE(
            openConfirm(d)->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
            QStringLiteral(
                "This will WhatsApp the Wholesale price list to 12 customer(s). This cannot be undone."));
        QVERIFY(answerConfirm(d, false));
        // That nothing was sent cannot be polled for, so a request sent by mistake gets 50 ms to
        // show up in the count.
        QTest::qWait(50);
        QVERIFY(d->isVisible());
        QCOMPARE(rig.server.countOf("POST", "/pricing-notify/send"), 0);

        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(d));
        QVERIFY(answerConfirm(d, true));
        // Waits up to 8 seconds, longer than the default of QTRY_COMPARE, for the dropped
        // connection to be reported.
        QTRY_COMPARE_WITH_TIMEOUT(d->failureLine()->text(), QStringLiteral("No connection to the server."),
                                  8000);
        QVERIFY(d->isVisible());
        QVERIFY(d->confirmButton()->isEnabled());

        // A look at another tier and back is still the same send.
        auto *tiers = d->findChild<QComboBox *>(QStringLiteral("priceTier"));
        tiers->setCurrentIndex(1);
        Q_EMIT tiers->activated(1);
        tiers->setCurrentIndex(0);
        Q_EMIT tiers->activated(0);
        // Each choice clears the preview, which turns the button off. A click before the Wholesale
        // preview is back would do nothing.
        QTRY_VERIFY(d->confirmButton()->isEnabled());

        status = 200;
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(d));
        QVERIFY(answerConfirm(d, true));
        QTRY_VERIFY(!rig.dialog("priceUpdateDialog"));
        // The 10 sent and 2 failed come from the answer, not from the 12 of the preview, and the
        // service's note follows on a line of its own.
        QTRY_COMPARE(rig.snack(),
                     QStringLiteral("Sent to 10 customer(s) · 2 failed\nTwo numbers are not on WhatsApp"));
        // The dropped request is recorded too: sends[0] is the one that got no answer, sends[1]
        // its retry. The shared clientUuid marks them as one send.
        const auto sends = rig.server.requestsTo("POST", "/pricing-notify/send");
        QCOMPARE(sends.size(), size_t(2));
        QCOMPARE(json::text(sends[0].json().as_object(), "pricingCategoryId"), QStringLiteral("t-w"));
        QCOMPARE(json::text(sends[1].json().as_object(), "clientUuid"),
                 json::text(sends[0].json().as_object(), "clientUuid"));
    }
};

// The moc file is included after this because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestPriceListDialog)
#include "tst_price_list_dialog.moc"
