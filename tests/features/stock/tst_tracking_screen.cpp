// "Serials & Expiry" and the expiry banner against the stand-in: the serial
// search (an empty field asks nothing), its three states and a failure
// keeping the rows shown, a long older answer never replacing a newer one;
// the expiring list loading when its tab is first shown and on a
// new horizon; the banner's text, colours and absence, and where a tap leads.
#include "shot.h"
#include "stock_rig.h"

#include "features/stock/stock_routes.h"
#include "features/stock/tracking/expiry_banner.h"
#include "features/stock/tracking/tracking_screen.h"
#include "features/stock/tracking/tracking_views.h"
#include "shared/navigation/routes/report_route_types.h"

#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/product_route_types.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/ui/roles.h"
#include "shared/ui/row_texts.h"
#include "shared/ui/tab_pages.h"
#include "shared/ui/theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <string>
#include <thread>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// SN2 carries underWarranty true beside status RETURNED, so the fixture shows that a returned unit
// reads "Returned" and its warranty flag is not shown. It has no sale fields either, which leaves
// its detail empty.
const char *kSerials = R"([
  {"serial":"SN1","productName":"Phone X","status":"SOLD","underWarranty":true,"warrantyEnd":"2027-01-01",
   "soldAt":"2026-01-05T10:00:00Z","orderNo":"INV-0012","customerName":"Ama"},
  {"serial":"SN2","productName":"Phone X","status":"RETURNED","underWarranty":true}])";

// Flattens each row to title|subtitle|detail. An empty part still leaves its separator, so
// "Returned|" means a subtitle with no detail, and one string comparison covers all three.
QStringList shownRows(QListView *list)
{
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const ui::RowTexts t = ui::rowTextsAt(list->model()->index(r, 0));
        out << t.title + u'|' + t.subtitle + u'|' + t.detail;
    }
    return out;
}

struct TrackRig : StockRig
{
    // The stock routes have to be registered before openScreen(), which reaches the page through
    // its route instead of constructing it.
    TrackRig() { registerStockRoutes(routes()); }

    TrackingScreen *openScreen()
    {
        // openRoute() starts from navigator.top(), so a plain page goes on the stack first. The
        // cast gives null if the route yields some other page.
        navigator.push(new QWidget);
        QWidget *page = openRoute(navigator.top(), scope, TrackingRoute{});
        return qobject_cast<TrackingScreen *>(page);
    }
};

} // namespace

// Each test builds its own TrackRig, so canned answers, request counts and the clock never carry
// over from one test to the next.
class TestTrackingScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The steps share one screen and build on each other: the two rows found by "SN" are the ones
    // the later failure has to leave in place.
    void serialLookup()
    {
        TrackRig rig;
        rig.server.reply("GET", "/stock/serials", Reply::json(kSerials));
        TrackingScreen *screen = rig.openScreen();
        QVERIFY(screen);
        auto *view = screen->findChild<WarrantyLookup *>();
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("serialIntro"))->isVisible());
        QCOMPARE(rig.server.countOf("GET", "/stock/batches"), 0); // the other tab has not been shown

        // An empty field asks nothing (the service would list every unit sold) and says why.
        auto *field = view->findChild<QLineEdit *>(QStringLiteral("serialField"));
        auto *hint = view->findChild<QLabel *>(QStringLiteral("serialHint"));
        QVERIFY(!hint->isVisible());
        // Spaces alone count as empty. Return and the button are both tried, since either could
        // start a search.
        field->setText(QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        view->findChild<QPushButton *>(QStringLiteral("serialSearch"))->click();
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Type or scan a serial number first."));
        saveShot(rig.navigator.window(), QStringLiteral("serial-hint"));
        QVERIFY(!view->isSearching());
        // A request sent by mistake would take a moment to reach the server; without this wait the
        // count of 0 could pass too early.
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/stock/serials"), 0);
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("serialIntro"))->isVisible());

        field->setText(QStringLiteral("SN"));
        QVERIFY(!hint->isVisible());
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(view->list()->model()->rowCount(), 2);
        QCOMPARE(rig.server.requestsTo("GET", "/stock/serials").back().param("q"), std::string("SN"));
        saveShot(rig.navigator.window(), QStringLiteral("serial-lookup"));
        // The warranty's plain date and the sale's timestamp both come out as day, short month and
        // year: 2027-01-01 becomes 01 Jan 2027.
        QCOMPARE(shownRows(view->list()),
                 QStringList({QStringLiteral("Phone X  \u00B7  SN1|Under warranty until 01 Jan 2027|"
                                             "Sold 05 Jan 2026 on INV-0012 to Ama"),
                              QStringLiteral("Phone X  \u00B7  SN2|Returned|")}));

        // A failure keeps the rows; the next answer replaces them.
        rig.server.reply("GET", "/stock/serials", Reply::json(R"({"error":"Search is down"})", 500));
        // Only the outer spaces are dropped: "  SN 9/1 " must arrive as "SN 9/1", with the inner
        // space and the slash intact after travelling in the query.
        field->setText(QStringLiteral("  SN 9/1 "));
        view->findChild<QPushButton *>(QStringLiteral("serialSearch"))->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Search is down"));
        // Waited for on its own, so the test does not depend on whether the message or the end of
        // the search comes first.
        QTRY_VERIFY(!view->isSearching());
        QCOMPARE(rig.server.requestsTo("GET", "/stock/serials").back().param("q"), std::string("SN 9/1"));
        QCOMPARE(view->list()->model()->rowCount(), 2);
        QVERIFY(view->list()->isVisible());

        // The field is left as it was, so Return repeats the search that just failed. This time an
        // empty list comes back and the no-match state takes over.
        rig.server.reply("GET", "/stock/serials", Reply::json("[]"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("noSerial"))->isVisible());
    }

    void aLargeOlderAnswerDoesNotReplaceANewerOne()
    {
        TrackRig rig;
        // The first search's answer is long and comes late; the second's is short.
        std::string many = "[";
        // The comma goes before every entry but the first, which keeps the array valid JSON.
        // Serials run from A0 to A19999.
        for (int i = 0; i < 20000; ++i)
            many += (i ? "," : "") + std::string("{\"serial\":\"A") + std::to_string(i) +
                    "\",\"productName\":\"Radio\",\"status\":\"SOLD\",\"underWarranty\":false}";
        many += "]";
        // The answer depends on the query alone: "A" is held back 300 ms and is long, anything
        // else gets one short row at once. That makes the older search finish last.
        rig.server.route("GET", "/stock/serials", [many](const RecordedRequest &r) {
            if (r.param("q") == "A") {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return Reply::json(many);
            }
            return Reply::json(
                R"([{"serial":"B1","productName":"Phone X","status":"SOLD","underWarranty":true}])");
        });
        TrackingScreen *screen = rig.openScreen();
        auto *view = screen->findChild<WarrantyLookup *>();
        auto *field = view->findChild<QLineEdit *>(QStringLiteral("serialField"));
        field->setText(QStringLiteral("A"));
        QTest::keyClick(field, Qt::Key_Return);
        // The first request must have reached the server before "B" is typed; otherwise there
        // might be no older answer under way to arrive late.
        QTRY_COMPARE(rig.server.countOf("GET", "/stock/serials"), 1);
        field->setText(QStringLiteral("B"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!view->isSearching());
        QTRY_COMPARE(view->list()->model()->rowCount(), 1);
        // Long enough for the first answer to arrive and be built.
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.requestsTo("GET", "/stock/serials").size(), size_t(2), 5000);
        QTest::qWait(1500);
        QCOMPARE(shownRows(view->list()),
                 QStringList({QStringLiteral("Phone X  \u00B7  B1|Under warranty|")}));
        // The view's own results are checked as well as the model's rows, so a late answer cannot
        // slip into one while the other still looks right.
        QCOMPARE(view->results()->size(), 1);

        // The long answer itself, when it is the newest, is shown whole.
        field->setText(QStringLiteral("A"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(view->list()->model()->rowCount(), 20000, 10000);
        // Reading the last row, index 19999, shows that the end of the long answer got through and
        // not just the right number of rows.
        QCOMPARE(view->list()->model()->index(19999, 0).data().toString(),
                 QStringLiteral("Radio  \u00B7  A19999"));
        QCOMPARE(ui::rowTextsAt(view->list()->model()->index(0, 0)).subtitle,
                 QStringLiteral("No warranty on record"));
    }

    void expiringStockByHorizon()
    {
        TrackRig rig;
        // Set before the screen opens, because the days left are counted from this clock. From 1
        // March 12:00 to the batch's expiry on 31 March 12:00 is exactly 30 days, so rounding
        // plays no part.
        rig.clock.fixed = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        rig.server.route("GET", "/stock/batches", [](const RecordedRequest &r) {
            if (r.param("days") == "365")
                return Reply::json("[]");
            return Reply::json(R"([{"productName":"Milk","qtyRemaining":2,"expiry":"2026-03-31T12:00:00Z",
                                   "expired":false,"batchNo":"B1","branchName":"Accra"}])");
        });
        TrackingScreen *screen = rig.openScreen();
        // Showing the tab is what sends the first request, and it uses the default horizon of 90
        // days.
        screen->tabs()->setCurrent(QStringLiteral("expiring"));
        auto *view = screen->findChild<ExpiringStock *>();
        QTRY_COMPARE(view->list()->model()->rowCount(), 1);
        QCOMPARE(rig.server.requestsTo("GET", "/stock/batches").front().param("days"), std::string("90"));
        QCOMPARE(shownRows(view->list()),
                 QStringList(
                     {QStringLiteral("Milk  \u00B7  2 left|Expires 31 Mar 2026 (30 days)  \u00B7  Batch B1  "
                                     "\u00B7  Accra|")}));
        QCOMPARE(ui::rowTextsAt(view->list()->model()->index(0, 0)).tone, ui::ColorRole::warning);
        saveShot(rig.navigator.window(), QStringLiteral("expiring-stock"));

        auto *horizon = view->findChild<QComboBox *>(QStringLiteral("expiryHorizon"));
        QCOMPARE(horizon->currentText(), QStringLiteral("90 days"));
        horizon->setCurrentIndex(3);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test emits it by hand. Index 3 is the 365-day entry.
        Q_EMIT horizon->activated(3);
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("nothingExpiring")));
        QCOMPARE(rig.server.requestsTo("GET", "/stock/batches").back().param("days"), std::string("365"));
        const auto labels =
            view->findChild<QWidget *>(QStringLiteral("nothingExpiring"))->findChildren<QLabel *>();
        // Searching all the labels keeps the check independent of their order. The sentence has to
        // name the horizon just chosen, not the default one.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
            return l->text() == QStringLiteral("No batches expire within 365 days.");
        }));
        // Back on the lookup and here again: the list is kept, not asked for again.
        const int asked = rig.server.countOf("GET", "/stock/batches");
        screen->tabs()->setCurrent(QStringLiteral("warranty"));
        screen->tabs()->setCurrent(QStringLiteral("expiring"));
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/stock/batches"), asked);
    }

    void banner_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text"); // empty: no banner
        QTest::addColumn<int>("tone");     // the banner's tone: its container and text colour
        // Entries without an "expired" field count as not expired: the four empty objects and the
        // one false make 5, beside 2 expired. A single expired batch is enough to need the error
        // tone in place of warning.
        QTest::newRow("expired and expiring")
            << R"([{"expired":true},{"expired":true},{},{},{},{},{"expired":false}])" << 200
            << "2 batch(es) already expired \u00B7 5 expiring within 30 days" << int(ui::Tone::error);
        QTest::newRow("expiring only")
            << R"([{"expired":false}])" << 200 << "1 expiring within 30 days" << int(ui::Tone::warning);
        // The tone of 0 here and in the next row is a filler; banner() returns before comparing
        // tones when no text is expected.
        QTest::newRow("nothing") << "[]" << 200 << "" << 0;
        QTest::newRow("refused: silent") << R"({"error":"No"})" << 500 << "" << 0;
    }
    void banner()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, tone);
        TrackRig rig;
        rig.server.reply("GET", "/stock/batches", Reply::json(answer.toStdString(), status));
        auto *holder = new QWidget;
        rig.navigator.push(holder);
        // The banner is built through its route but is not a page of its own, so the test puts it
        // inside a page already on the navigator.
        auto *banner = qobject_cast<ExpiryBanner *>(rig.routes().routePage(rig.scope, ExpiryBannerRoute{}));
        QVERIFY(banner);
        banner->setParent(holder);
        // Both the answer and a refusal end the loading, so this one wait serves every data row,
        // and only after it does the visibility mean anything.
        QTRY_VERIFY(!banner->isLoading());
        QCOMPARE(rig.server.requestsTo("GET", "/stock/batches").front().param("days"), std::string("30"));
        // Holds for the 500 row too: a failed load shows neither a banner nor a message.
        QVERIFY(rig.snack().isEmpty());
        // isVisibleTo() asks whether the banner would show inside its holder, whatever the state
        // of the window around it.
        QCOMPARE(banner->isVisibleTo(holder), !text.isEmpty());
        if (text.isEmpty())
            return;
        QCOMPARE(banner->text(), text);
        QCOMPARE(banner->property(ui::kToneProperty).toString(), ui::roleName(ui::Tone(tone)));
        banner->show();
        banner->resize(1366, banner->sizeHint().height());
        // The data tag becomes part of the picture's name, with hyphens for spaces: "expiring
        // only" gives "banner-expiring-only".
        saveShot(banner, QStringLiteral("banner-") +
                             QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        // A tap opens the reports on the expiring stock.
        std::optional<QString> opened;
        // TrackRig registers only the stock routes, so a small page stands in for the reports. The
        // optional tells a route never opened from one opened with an empty report id.
        rig.routes().addRoute<ReportsRoute>([&opened](AppScope &, const ReportsRoute &route) {
            opened = route.reportId;
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("reportsPage"));
            return page;
        });
        QTest::mouseClick(banner, Qt::LeftButton);
        QTRY_COMPARE(rig.navigator.top()->objectName(), QStringLiteral("reportsPage"));
        QCOMPARE(opened, std::optional<QString>(QStringLiteral("expiring")));
    }
};

// QTEST_MAIN sets up the QApplication that widgets need. The .moc include must follow the class,
// because a Q_OBJECT class declared in a .cpp file has its meta-object code compiled in there.
QTEST_MAIN(TestTrackingScreen)
#include "tst_tracking_screen.moc"
