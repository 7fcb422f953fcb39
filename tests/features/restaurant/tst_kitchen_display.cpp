// The kitchen display with an injected clock and a short interval: the
// ticket's age, colour and button, quantities and service lines as tables;
// the title's count; "Served" taking the card away before the service
// answers; a refused change put back by the quiet read that follows; a read
// answered before a change reached the service dropped (no card steps back);
// the reads without a line (the last tickets read, marked with their age);
// and the screen closed while its read hangs.
#include "features/restaurant/kitchen/kitchen_display_screen.h"
#include "features/restaurant/kitchen/ticket_delegate.h"
#include "features/restaurant/kitchen/ticket_model.h"
#include "features/restaurant/kitchen/ticket_rules.h"
#include "features/restaurant/card_grid/card_grid_view.h"

#include "core/async.h"
#include "shared/snack_bar.h"
#include "shared/ui/notice.h"

#include "screen_rig.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <boost/json/parse.hpp>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
using restaurant::KitchenDisplayScreen;

namespace {

// The tickets of the service, a PUT that may be refused, a GET that may be held back.
struct KitchenDesk
{
    // Guards tickets, refuse and holdReads, which the test and the server's handlers both touch.
    // heldReads is atomic instead, because the test polls it without taking the lock.
    std::mutex mutex;
    std::condition_variable opened;
    boost::json::array tickets;
    bool refuse = false;
    bool holdReads = false;
    std::atomic<int> heldReads = 0;

    // May be called again on the same server: tests do so to put these handlers back after a
    // canned reply took over a route. The tickets and flags are not reset by it.
    void install(StandinServer &server)
    {
        server.route("GET", "/kitchen/orders", [this](const RecordedRequest &) {
            std::unique_lock lock(mutex);
            // What the service holds as the read is answered; sent later when held.
            const boost::json::array answer = tickets;
            if (holdReads) {
                // Counted after the copy above is taken, so a test that sees heldReads reach 1
                // knows the answer is already settled and a later change cannot slip into it.
                ++heldReads;
                // Waiting gives up the mutex, which lets a PUT be handled and change the tickets
                // while this read is held. The 10 s limit ends the wait even if release() is not
                // called.
                opened.wait_for(lock, 10s, [this] { return !holdReads; });
            }
            return Reply::of(answer);
        });
        server.route("PUT", "^/kitchen/orders/.*", [this](const RecordedRequest &r) {
            std::lock_guard lock(mutex);
            // Checked before the tickets are touched, so a refused change leaves the desk as it
            // was and the next read returns the old status.
            if (refuse)
                return Reply::json(R"({"error":"The ticket is READY already; it does not go back."})", 409);
            const std::string id = r.path.substr(std::string("/kitchen/orders/").size());
            const boost::json::value body = r.json();
            for (auto it = tickets.begin(); it != tickets.end(); ++it) {
                if (it->at("id").as_string() != id)
                    continue;
                // A served ticket leaves the list, as GET returns just the open ones. erase
                // invalidates the iterator, which the break below keeps from being used again. An
                // id that matches no ticket changes nothing and is still answered with {}.
                if (body.at("status").as_string() == "SERVED")
                    tickets.erase(it);
                else
                    it->as_object()["status"] = body.at("status");
                break;
            }
            return Reply::json("{}");
        });
    }
    void set(const std::string &json)
    {
        std::lock_guard lock(mutex);
        tickets = boost::json::parse(json).as_array();
    }
    void hold()
    {
        std::lock_guard lock(mutex);
        holdReads = true;
    }
    void refuseChanges()
    {
        std::lock_guard lock(mutex);
        refuse = true;
    }
    void release()
    {
        {
            // The inner scope drops the lock before notify_all, so a woken handler can take the
            // mutex straight away. The flag changes under the lock, so a handler cannot miss it
            // between its check and its wait.
            std::lock_guard lock(mutex);
            holdReads = false;
        }
        opened.notify_all();
    }
};

// A signed-in rig with a fixed clock and the desk behind its server. The server comes from the
// base, so it outlives the desk whose handlers it calls; the destructor has to settle open
// requests first.
struct KitchenRig : ScreenRig
{
    KitchenDesk desk;

    KitchenRig()
    {
        // The token and user id must be stored before restore() runs. Signing in this way leaves
        // no request on the server, which closedWhileItsReadHangs relies on when it counts them
        // all.
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        wait(session.restore());
        // Noon is the reference for the ages here: the default createdAt of ticket(), 11:58, makes
        // a ticket two minutes old.
        clock.fixed = QDateTime(QDate(2025, 3, 5), QTime(12, 0));
        desk.install(server);
    }
    ~KitchenRig()
    {
        // Held and hung requests are let go before the wait, otherwise the client would still have
        // them open. This body runs while desk still exists, so a handler woken here finds its
        // mutex and tickets alive.
        desk.release();
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }
    // The one-hour default keeps the refresh timer from firing during a test, so counts of GET
    // requests come from opening, clicks and explicit loads. A test of the timer itself passes a
    // short interval.
    KitchenDisplayScreen *open(std::chrono::milliseconds interval = 1h)
    {
        auto *screen = ScreenRig::open<KitchenDisplayScreen>();
        screen->setRefreshInterval(interval);
        return screen;
    }
    QString title() const { return child<QLabel>("appBarTitle")->text(); }
    restaurant::CardGridView *grid() const { return child<restaurant::CardGridView>("kitchenTickets"); }
    QString statusOf(KitchenDisplayScreen *s, const QString &id) const
    {
        // rowOf gives a negative row for an unknown id; the "(gone)" text then makes a failed
        // comparison readable and avoids indexing with it.
        const int row = s->tickets().rowOf(id);
        return row < 0 ? QStringLiteral("(gone)") : s->tickets().at(row).status;
    }
    // Clicks the button of the card in that row.
    void pressButton(int row) const
    {
        restaurant::CardGridView *g = grid();
        // visualRect is the cell in viewport coordinates and cardRect the card within it.
        // buttonRect is measured from the card's own corner, so the card's topLeft is added. The
        // button is part of the painted card and not a widget, hence the click on the viewport.
        const QRect card = restaurant::CardGridView::cardRect(g->visualRect(g->model()->index(row, 0)));
        const QPoint at = card.topLeft() + restaurant::TicketDelegate::buttonRect(card.size()).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    }
};

// The id must be one character followed by a number, because the rest is written unquoted as
// ticketNo: "k1" gives 1, while "kx" would give invalid JSON.
QString ticket(const QString &id, const QString &status, const QString &createdAt = QStringLiteral("2025-03-05T11:58:00"))
{
    return QStringLiteral(R"({"id":"%1","ticketNo":%2,"status":"%3","createdAt":"%4","serviceType":"DINE_IN",)"
                          R"("tableName":"5","stationName":"Bar","items":[{"name":"Club","quantity":2}]})")
        .arg(id, id.mid(1), status, createdAt);
}

// Joins the tickets into a JSON array as the service would send it; an empty list gives "[]".
std::string listOf(std::initializer_list<QString> tickets)
{
    return QString(u'[' + QStringList(tickets).join(u',') + u']').toStdString();
}

} // namespace

// The table-driven slots call the rules directly. The screen tests build a rig of their own and
// prepare the server before open(), because opening starts the first read. What depends on an
// answer is awaited with QTRY; a plain QCOMPARE right after a click checks what the screen did by
// itself.
class TestKitchenDisplay : public QObject
{
    Q_OBJECT
public:
    explicit TestKitchenDisplay(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;

private Q_SLOTS:
    void ageColourAndButton_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("next");
        const auto fresh = int(restaurant::TicketTone::fresh);
        const auto waiting = int(restaurant::TicketTone::waiting);
        const auto late = int(restaurant::TicketTone::late);
        const auto ready = int(restaurant::TicketTone::ready);
        QTest::newRow("just sent") << "2025-03-05T11:59:30" << "SENT" << 0 << fresh << "Start" << "PREPARING";
        // Minutes are rounded down: 11:52:01 to noon is 7 min 59 s, which counts as 7 and is still
        // fresh. One second earlier, in the next row, it is 8 and waiting.
        QTest::newRow("7 min 59 s") << "2025-03-05T11:52:01" << "PREPARING" << 7 << fresh << "Ready" << "READY";
        QTest::newRow("8 min") << "2025-03-05T11:52:00" << "SENT" << 8 << waiting << "Start" << "PREPARING";
        QTest::newRow("15 min") << "2025-03-05T11:45:00" << "PREPARING" << 15 << late << "Ready" << "READY";
        // READY decides the tone whatever the age: at 60 minutes a ticket still being prepared
        // would be late.
        QTest::newRow("ready, an hour old") << "2025-03-05T11:00:00" << "READY" << 60 << ready << "Served" << "SERVED";
        // A time that is missing or unreadable, or one ahead of the clock (12:30 against 12:00),
        // counts as 0 minutes, not as a negative or huge age.
        QTest::newRow("no time") << "" << "SENT" << 0 << fresh << "Start" << "PREPARING";
        QTest::newRow("not a time") << "soon" << "SENT" << 0 << fresh << "Start" << "PREPARING";
        QTest::newRow("ahead of the clock") << "2025-03-05T12:30:00" << "SENT" << 0 << fresh << "Start" << "PREPARING";
        // Statuses other than SENT and PREPARING lead to "Served", so a card with an odd status
        // can still be cleared. The match is case-sensitive: "sent" is not SENT.
        QTest::newRow("missing status") << "2025-03-05T11:59:00" << "" << 1 << fresh << "Served" << "SERVED";
        QTest::newRow("unknown status") << "2025-03-05T11:59:00" << "NEW" << 1 << fresh << "Served" << "SERVED";
        QTest::newRow("lower case") << "2025-03-05T11:59:00" << "sent" << 1 << fresh << "Served" << "SERVED";
    }
    void ageColourAndButton()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, status);
        QFETCH(int, minutes);
        QFETCH(int, tone);
        QFETCH(QString, button);
        QFETCH(QString, next);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0));
        // An empty column stands for a ticket without createdAt; "soon" goes through as a value,
        // so the absent and the unreadable time are both tried.
        const std::optional<QString> at = createdAt.isEmpty() ? std::nullopt : std::optional<QString>(createdAt);
        QCOMPARE(restaurant::minutesSince(at, now), minutes);
        QCOMPARE(int(restaurant::ticketTone(status, minutes)), tone);
        QCOMPARE(restaurant::nextStep(status).label, button);
        QCOMPARE(restaurant::nextStep(status).nextStatus, next);
    }

    // A time with its zone is that instant, wherever the kitchen is.
    void agesOfTimesWithAZone()
    {
        // The clock is local time, as on the screen, but the instant is noon UTC. 11:45Z is 15
        // minutes before it, and 13:52+02:00 is 11:52Z, so 8 minutes, in whichever zone the test
        // runs.
        const QDateTime now = QDateTime(QDate(2025, 7, 1), QTime(12, 0), QTimeZone::utc()).toLocalTime();
        QCOMPARE(restaurant::minutesSince(QStringLiteral("2025-07-01T11:45:00Z"), now), 15);
        QCOMPARE(restaurant::minutesSince(QStringLiteral("2025-07-01T13:52:00+02:00"), now), 8);
        Q_UNUSED(m_zone);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("items");
        QTest::newRow("dine-in at a table, station")
            << R"({"serviceType":"DINE_IN","tableName":"5","stationName":"Bar","items":[{"name":"Club","quantity":2}]})"
            << "Dine-in · Table 5  ·  Bar" << "2 × Club";
        QTest::newRow("dine-in, no table")
            << R"({"serviceType":"DINE_IN","items":[{"name":"Rice","quantity":2.0}]})" << "Dine-in" << "2 × Rice";
        // The table name is shown for dine-in only, so "5" is left out here. A quantity sent as
        // the string "2" reads like the number, and 2.0 in the row above prints without decimals.
        QTest::newRow("take-away") << R"({"serviceType":"TAKEAWAY","tableName":"5","items":[{"name":"Rice","quantity":"2"}]})"
                                   << "Take-away" << "2 × Rice";
        // DELIVERY shares the take-away text. An item without a quantity shows 0 and is not
        // dropped from the card.
        QTest::newRow("delivery, kitchen")
            << R"({"serviceType":"DELIVERY","stationName":"Kitchen","items":[{"name":"Soup","quantity":0.5},{"name":"Fufu"}]})"
            << "Take-away  ·  Kitchen" << "0.5 × Soup|0 × Fufu";
        QTest::newRow("quantity not a number") << R"({"items":[{"name":"Kenkey","quantity":"two"}]})" << "Take-away"
                                               << "0 × Kenkey";
        // Empty table and station names count as absent: neither "Table" nor a separator is left
        // dangling.
        QTest::newRow("no items") << R"({"serviceType":"DINE_IN","tableName":"","stationName":""})" << "Dine-in" << "";
    }
    void texts()
    {
        QFETCH(QString, json);
        QFETCH(QString, service);
        QFETCH(QString, items);
        const boost::json::value v = boost::json::parse(json.toStdString());
        const KitchenOrder t = KitchenOrder::fromJson(v.as_object());
        QCOMPARE(restaurant::serviceLine(t), service);
        QStringList lines;
        // An order's lines are joined with a bar so that several items fit one column of the
        // table.
        for (const KitchenOrderItem &i : t.items)
            lines << restaurant::itemLine(i);
        QCOMPARE(lines.join(u'|'), items);
    }

    void emptyThenTicketsWithTheirCount()
    {
        KitchenRig rig;
        rig.desk.set("[]");
        // The short interval lets the timer pick up the tickets set further down; nothing else in
        // this test asks for a new read.
        KitchenDisplayScreen *s = rig.open(50ms);
        QTRY_VERIFY(rig.child<QLabel>("kitchenEmpty")->isVisible());
        QCOMPARE(rig.child<QLabel>("kitchenEmpty")->text(), QStringLiteral("No open tickets.\nSent orders appear here."));
        QCOMPARE(rig.title(), QStringLiteral("Kitchen Display  ·  0 active"));
        // The timer's quiet reads bring the tickets in, READY ones counted too.
        rig.desk.set(listOf({ticket("k1", "SENT"), ticket("k2", "READY"), ticket("k3", "PREPARING")}));
        QTRY_COMPARE(s->tickets().rowCount(), 3);
        QCOMPARE(rig.title(), QStringLiteral("Kitchen Display  ·  3 active"));
        QVERIFY(rig.grid()->isVisible());
        QCOMPARE(s->tickets().at(0).stationName, std::optional<QString>(QStringLiteral("Bar")));
    }

    void servedLeavesBeforeTheAnswer()
    {
        KitchenRig rig;
        rig.desk.set(listOf({ticket("k1", "READY"), ticket("k2", "SENT")}));
        KitchenDisplayScreen *s = rig.open();
        QTRY_COMPARE(s->tickets().rowCount(), 2);
        // Replaced once the first read is in. With the PUT left hanging, the card can only vanish
        // through the screen's own doing.
        rig.server.reply("PUT", "^/kitchen/orders/.*", Reply::hang());
        rig.pressButton(0);
        // Gone at once, the count with it, while the service has not answered.
        QCOMPARE(s->tickets().rowCount(), 1);
        QCOMPARE(rig.title(), QStringLiteral("Kitchen Display  ·  1 active"));
        // The request reaches the server some time after the click, so its arrival is awaited;
        // only then is at(0) in the next line sure to exist.
        QTRY_COMPARE(rig.server.countOf("PUT", "/kitchen/orders/k1"), 1);
        QCOMPARE(rig.server.requestsTo("PUT", "/kitchen/orders/k1").at(0).body, std::string(R"({"status":"SERVED"})"));
        // Enter on a card is its button too.
        rig.grid()->setFocus();
        // With k1 gone, row 0 is now k2, whose step from SENT is PREPARING.
        rig.grid()->setCurrentIndex(rig.grid()->model()->index(0, 0));
        QTest::keyClick(rig.grid(), Qt::Key_Return);
        QCOMPARE(rig.statusOf(s, QStringLiteral("k2")), QStringLiteral("PREPARING"));
    }

    void refusedChangeIsPutBackByTheQuietRead()
    {
        KitchenRig rig;
        rig.desk.set(listOf({ticket("k1", "SENT")}));
        KitchenDisplayScreen *s = rig.open();
        QTRY_COMPARE(s->tickets().rowCount(), 1);
        // Set after the first read, so the screen starts from SENT and shows PREPARING on its own
        // before the 409 arrives.
        rig.desk.refuseChanges();
        rig.pressButton(0);
        QCOMPARE(rig.statusOf(s, QStringLiteral("k1")), QStringLiteral("PREPARING"));
        QTRY_VERIFY(SnackBar::current(s));
        QCOMPARE(SnackBar::current(s)->text(), QStringLiteral("The ticket is READY already; it does not go back."));
        // The first GET came from opening and the second follows the refusal; the timer, at one
        // hour, has no part in it. The desk kept SENT, so that read brings the old status back.
        QTRY_COMPARE(rig.server.countOf("GET", "/kitchen/orders"), 2);
        QTRY_COMPARE(rig.statusOf(s, QStringLiteral("k1")), QStringLiteral("SENT"));
        QVERIFY(rig.grid()->isVisible()); // quiet: no spinner on the way
    }

    void aReadAnsweredBeforeTheChangeIsDropped()
    {
        KitchenRig rig;
        rig.desk.set(listOf({ticket("k1", "SENT")}));
        KitchenDisplayScreen *s = rig.open();
        QTRY_COMPARE(s->tickets().rowCount(), 1);
        // A timed read is answered with what the service held before the change...
        rig.desk.hold();
        // Started detached because the read cannot finish before release(); waiting for it here
        // would block the test.
        startDetached(s->load(true));
        // The button must not be pressed before the read's answer has been copied, or the read
        // could carry PREPARING and the test would prove nothing.
        QTRY_COMPARE(rig.desk.heldReads, 1);
        rig.pressButton(0);
        // Awaited before the count of unfinished requests, as that count is already 1 from the
        // held read alone and would pass before the change was sent.
        QTRY_COMPARE(rig.server.countOf("PUT", "/kitchen/orders/k1"), 1);
        QTRY_COMPARE(rig.client.unfinished(), 1); // the change was answered; the read still waits
        rig.desk.release();
        // At 0 the held read has come back with SENT, older than the change, so the check below
        // shows whether it was dropped.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // ...and the card does not step back to "Start".
        QCOMPARE(rig.statusOf(s, QStringLiteral("k1")), QStringLiteral("PREPARING"));
        QCOMPARE(restaurant::nextStep(rig.statusOf(s, QStringLiteral("k1"))).label, QStringLiteral("Ready"));
        // The next read confirms it.
        wait(s->load(true));
        // This read is answered after the change, and the desk itself holds PREPARING by now.
        QCOMPARE(rig.statusOf(s, QStringLiteral("k1")), QStringLiteral("PREPARING"));
    }

    void withoutALine()
    {
        KitchenRig rig;
        rig.desk.set(listOf({ticket("k1", "SENT")}));
        KitchenDisplayScreen *s = rig.open();
        QTRY_COMPARE(s->tickets().rowCount(), 1);
        // Short only once the first read is in: a loaded machine may take longer over it.
        rig.client.setTimeout(300ms);
        // The notice takes its age from the injected clock: 5 * 60 seconds past the first read
        // gives "5 min ago" without any real waiting.
        rig.clock.fixed = rig.clock.fixed->addSecs(5 * 60);
        rig.server.reply("GET", "/kitchen/orders", Reply::drop());
        wait(s->load(true));
        // The tickets read five minutes ago stay, and say so.
        auto *notice = rig.child<ui::Notice>("kitchenOffline");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("No connection — showing the tickets as read 5 min ago. Changes wait "
                                                "for the line."));
        QVERIFY(rig.grid()->isVisible());
        QCOMPARE(s->tickets().rowCount(), 1);
        // A change that does not go through is put back to what was read.
        rig.server.reply("PUT", "^/kitchen/orders/.*", Reply::drop());
        // Reads are dropped as well at this point, so the return to SENT cannot come from a fresh
        // answer of the service.
        rig.pressButton(0);
        QTRY_VERIFY(SnackBar::current(s));
        QTRY_COMPARE(rig.statusOf(s, QStringLiteral("k1")), QStringLiteral("SENT"));
        // The line back: the notice goes.
        rig.desk.install(rig.server);
        // The desk's handlers are back on both routes, so this read succeeds and the notice is
        // hidden again.
        wait(s->load(true));
        QVERIFY(!notice->isVisible());

        // Opened without a line, with nothing read: it cannot show a thing.
        KitchenRig cold;
        // The short timeout can be set before opening here, since no first read has to succeed.
        // With no earlier tickets to fall back on, the screen shows the failure page and not the
        // offline notice.
        cold.client.setTimeout(300ms);
        cold.server.reply("GET", "/kitchen/orders", Reply::drop());
        cold.open();
        QTRY_VERIFY(cold.child<QWidget>("kitchenFailed")->isVisible());
        QCOMPARE(cold.child<QLabel>("emptyStateMessage")->text(), QStringLiteral("Could not load: No connection to the server."));
    }

    void refusedReadAndRetry()
    {
        KitchenRig rig;
        rig.server.reply("GET", "/kitchen/orders", Reply::json(R"({"error":"Kitchen closed."})", 503));
        rig.open();
        QTRY_VERIFY(rig.child<QWidget>("kitchenFailed")->isVisible());
        QCOMPARE(rig.child<QLabel>("emptyStateTitle")->text(), QStringLiteral("Could not load"));
        // The service's own error text is shown as it stands, without the "Could not load: "
        // prefix that a lost connection gets.
        QCOMPARE(rig.child<QLabel>("emptyStateMessage")->text(), QStringLiteral("Kitchen closed."));
        // Valid JSON, but an object where the screen expects a list, so the retry gets through to
        // the server and fails on the content.
        rig.server.reply("GET", "/kitchen/orders", Reply::json("{}"));
        QTest::mouseClick(rig.child<QWidget>("kitchenFailed")->findChild<QAbstractButton *>(QStringLiteral("emptyStateAction")),
                          Qt::LeftButton);
        // Makes sure the retry was really sent before the message is looked at; the answer is
        // handled later, so the message is awaited too.
        QTRY_COMPARE(rig.server.countOf("GET", "/kitchen/orders"), 2);
        // An answer that is not a list is a failed read too.
        QTRY_VERIFY(rig.child<QLabel>("emptyStateMessage")->text().startsWith(QStringLiteral("Could not load: ")));
        rig.desk.install(rig.server);
        rig.desk.set(listOf({ticket("k1", "SENT")}));
        // The refresh button is used this time, not the one on the failure page, to show that it
        // also leads out of the failed state.
        QTest::mouseClick(rig.child<QAbstractButton>("refreshTickets"), Qt::LeftButton);
        QTRY_VERIFY(rig.grid()->isVisible());
    }

    void closedWhileItsReadHangs()
    {
        KitchenRig rig;
        rig.server.reply("GET", "/kitchen/orders", Reply::hang());
        rig.open();
        // The read must have reached the server before the screen closes, or there would be
        // nothing in flight to outlive it.
        QTRY_COMPARE(rig.server.countOf("GET", "/kitchen/orders"), 1);
        rig.closeTop();
        // Leaves the event loop running for a moment with the screen gone, so that a late callback
        // or a further request would come out here.
        QTest::qWait(60);
        // Counts requests of every kind: the single GET from opening is all the server may have
        // seen. The hung read itself is let go by the rig's destructor.
        QCOMPARE(rig.server.requests().size(), size_t(1));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Replaces QTEST_MAIN, which needs a default constructor, while this class takes a zone. The
    // QApplication above has to exist before a test creates widgets.
    return runInEachZone<TestKitchenDisplay>(argc, argv);
}
#include "tst_kitchen_display.moc"
