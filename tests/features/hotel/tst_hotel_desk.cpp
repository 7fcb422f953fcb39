// The front desk from fixture answers: the day's figures with and without
// "stats", the room board's tiles and what a tap on each does, the arrivals
// and a departure that paid more than its total, the "No rooms" panel, the
// reservations and their status filter (kept across views), failures and
// "Retry", a screen closed while its read hangs, the cleaner's screen, and
// door PINs kept out of the response cache while the desk still opens from
// it offline.
#include "features/hotel/desk/desk_view.h"
#include "features/hotel/desk/room_board_model.h"
#include "features/hotel/desk/room_tile_look.h"
#include "features/hotel/desk/stay_list_model.h"
#include "features/hotel/reservations/reservation_list_model.h"

#include "data/local/response_cache.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/row_texts.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/stat_card.h"

#include "closed_address.h"
#include "hotel_rig.h"
#include "screen_shot.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

// Both types are columns of the roomTiles table, whose cells QTest stores by meta type. The macro
// has to stand outside any namespace, so it comes before the anonymous one below.
Q_DECLARE_METATYPE(tandivo::ui::ColorRole)
Q_DECLARE_METATYPE(tandivo::Glyph)

namespace {

// Number and guest are fixed, so two rooms built here differ in status and occupancy alone.
HotelRoom room(const char *status, bool occupied)
{
    HotelRoom r;
    r.number = QStringLiteral("101");
    r.housekeeping = QString::fromLatin1(status);
    // Occupancy is the presence of this value, not a flag: a vacant room leaves it unset. The
    // guest name is what an occupied tile must show as its bottom line.
    if (occupied)
        r.occupant = RoomOccupant{QStringLiteral("res-1"), QStringLiteral("Kwame Mensah")};
    return r;
}

// Reads the text as the card shows it, such as "28.6%" or "EUR 64.29", so formatting and currency
// are tested along with the number.
QString figure(HotelRig &rig, const char *name)
{
    return rig.child<ui::StatCard>(name)->figure();
}

// The rows of a list as its model gives them: the title, then each further text.
QStringList rowsOf(const QAbstractItemModel *m, QList<QString ui::RowTexts::*> texts)
{
    // The caller picks the further texts by pointer to member, and they are joined in the order
    // given. With the subtitle alone, a departure reads "Kwame Mensah • Room 101 | RES-1 • balance
    // EUR -20.00". An empty text still leaves its separator, so a missing part shows up in the
    // comparison.
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        const ui::RowTexts row = ui::rowTextsAt(m->index(r, 0));
        QStringList parts{row.title};
        for (QString ui::RowTexts::*text : texts)
            parts << row.*text;
        rows << parts.join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace

// The tests that open a screen each build a rig of their own, so answers, filters and sign-in set
// by one do not reach the next. roomTiles needs no rig, because it calls the look function
// directly.
class TestHotelDesk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<std::string>("desk");
        QTest::addColumn<QStringList>("shown"); // occupancy, in house, due in, due out, ADR, RevPAR
        // The answer carries no count of arrivals or departures: due in and due out are 1 and 1
        // because each list holds one entry. The other four figures are fields of the fixture.
        QTest::newRow("with stats") << kHotelDesk
                                    << QStringList{"28.6%", "2", "1", "1", "EUR 225.00", "EUR 64.29"};
        // One room stays in the answer because a desk without rooms shows the "No rooms" panel
        // instead of the figures. What is absent must read as zero, not fail the load.
        QTest::newRow("without stats or in-house count")
            << std::string(R"({"rooms":[{"id":"r1","number":"1"}],"arrivals":[],"departures":[]})")
            << QStringList{"0%", "0", "0", "0", "EUR 0.00", "EUR 0.00"};
        // A count sent as the string "3" still reads as 3, while "stats" sent as an array counts
        // as no stats. The arrivals and departures are absent here, not empty, and also give 0.
        QTest::newRow("stats not an object")
            << std::string(R"({"rooms":[{"id":"r1","number":"1"}],"inHouseCount":"3","stats":[1]})")
            << QStringList{"0%", "3", "0", "0", "EUR 0.00", "EUR 0.00"};
    }
    void figures()
    {
        QFETCH(std::string, desk);
        QFETCH(QStringList, shown);
        HotelRig rig;
        // Replaces the fixture set by the rig's constructor. It must come before openDesk, which
        // sends the read and waits for the content.
        rig.desk.setFrontDesk(desk);
        rig.openDesk();
        // The order has to match the "shown" column. The extra parentheses keep the commas of the
        // braced list from splitting the macro's arguments.
        QCOMPARE((QStringList{figure(rig, "occupancy"), figure(rig, "inHouse"), figure(rig, "dueIn"),
                              figure(rig, "dueOut"), figure(rig, "adr"), figure(rig, "revpar")}),
                 shown);
    }

    // Occupancy decides first: an occupied room shows its guest whatever its status.
    void roomTiles_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<ui::ColorRole>("colour");
        QTest::addColumn<Glyph>("glyph");
        QTest::addColumn<QString>("line");
        QTest::newRow("occupied and dirty") << "DIRTY" << true << ui::ColorRole::roomOccupied << Glyph::person
                                            << "Kwame Mensah";
        // The status alone would give the out-of-order look, so this row fails if the status is
        // looked at before the occupant.
        QTest::newRow("occupied out of order") << "OUT_OF_ORDER" << true << ui::ColorRole::roomOccupied
                                               << Glyph::person << "Kwame Mensah";
        QTest::newRow("clean") << "CLEAN" << false << ui::ColorRole::success << Glyph::checkCircle << "Ready";
        QTest::newRow("inspected") << "INSPECTED" << false << ui::ColorRole::success << Glyph::checkCircle
                                   << "Ready";
        // A room whose status was never set counts as ready, like 106 in the fixture.
        QTest::newRow("no status") << "" << false << ui::ColorRole::success << Glyph::checkCircle << "Ready";
        QTest::newRow("dirty") << "DIRTY" << false << ui::ColorRole::roomDirty << Glyph::cleaningServices
                               << "Needs cleaning";
        // The glyph is the same as for a ready room, so only the colour and the bottom line tell
        // the two apart.
        QTest::newRow("out of order") << "OUT_OF_ORDER" << false << ui::ColorRole::roomOutOfOrder
                                      << Glyph::checkCircle << "Out of order";
    }
    void roomTiles()
    {
        QFETCH(QString, status);
        QFETCH(bool, occupied);
        QFETCH(ui::ColorRole, colour);
        QFETCH(Glyph, glyph);
        QFETCH(QString, line);
        // The Latin-1 bytes are a temporary that lives until the end of this statement. That is
        // long enough, as room() copies them into a QString.
        const RoomTileLook look = roomTileLook(room(status.toLatin1().constData(), occupied));
        QCOMPARE(look.colour, colour);
        QCOMPARE(look.glyph, glyph);
        QCOMPARE(look.bottomLine, line);
    }

    // The board in the service's order; arrivals and departures with their
    // texts; a departure that paid more than its total owes a negative balance.
    void deskShowsTheDay()
    {
        HotelRig rig;
        rig.openDesk();
        auto *board = rig.child<QListView>("roomBoard");
        // The cast is unchecked: it holds only while the board's model is the RoomBoardModel
        // itself. A proxy model set between them would make it invalid.
        const auto *rooms = static_cast<const RoomBoardModel *>(board->model());
        QStringList numbers;
        for (const HotelRoom &r : rooms->rooms())
            numbers << r.number;
        QCOMPARE(numbers.join(QLatin1Char(' ')), QStringLiteral("101 102 103 104 105 106 107"));
        QVERIFY(board->isVisible());
        QVERIFY(rig.child<QWidget>("roomLegend")->isVisibleTo(rig.navigator.top()));

        QCOMPARE(rowsOf(rig.child<QListView>("arrivals")->model(), {&ui::RowTexts::subtitle}),
                 QStringList{"Yaa Asantewaa • Standard | RES-2 • 5/3/2026 → 7/3/2026 • 2 night(s)"});
        // The balance is total less paid, 300 - 320 = -20.00, and is shown as it is, not cut off
        // at zero.
        QCOMPARE(rowsOf(rig.child<QListView>("departures")->model(), {&ui::RowTexts::subtitle}),
                 QStringList{"Kwame Mensah • Room 101 | RES-1 • balance EUR -20.00"});
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-desk"));
    }

    // Without arrivals or departures their headings go too; without rooms
    // the whole view is the panel, whatever else came.
    void emptyParts()
    {
        HotelRig rig;
        rig.desk.setFrontDesk(R"({"rooms":[{"id":"r1","number":"1"}],"arrivals":[],"departures":[]})");
        rig.openDesk();
        QVERIFY(!rig.child<QWidget>("arrivalsHeading")->isVisibleTo(rig.navigator.top()));
        QVERIFY(!rig.child<QWidget>("departures")->isVisibleTo(rig.navigator.top()));

        // The new answer has an arrival but no rooms, which shows that the rooms alone decide for
        // the panel. The open screen still holds the first answer, hence the click on "Refresh"
        // below.
        rig.desk.setFrontDesk(R"({"rooms":[],"arrivals":)" + std::string(R"([{"id":"a","guestName":"Ama"}])") +
                              R"(,"departures":[]})");
        QTest::mouseClick(rig.child<QToolButton>("refresh"), Qt::LeftButton);
        // Waits for the refreshed answer. The checks after it can be immediate, because the panel
        // is up by then.
        QTRY_VERIFY(rig.child<QWidget>("noRooms")->isVisible());
        QVERIFY(!rig.child<QWidget>("deskPage")->isVisible());
        QCOMPARE(rig.shownText("emptyStateTitle"), QStringLiteral("No rooms set up yet"));
    }

    // A vacant tile opens the room sheet; an occupied one its guest's booking
    // sheet when the reservations list it, else nothing.
    void tappingRooms()
    {
        HotelRig rig;
        rig.openDesk();
        auto *board = rig.child<QListView>("roomBoard");
        const auto *rooms = static_cast<const RoomBoardModel *>(board->model());
        // Finds the row by room number, so the taps do not depend on the board's order. Gives -1
        // when no room has that number.
        const auto rowOf = [rooms](const char *number) {
            for (int i = 0; i < rooms->rowCount(); ++i)
                if (rooms->at(i).number == QLatin1String(number))
                    return i;
            return -1;
        };

        // The occupant of 107 points to res-404, which the reservations do not list, so there is
        // no booking to open.
        HotelRig::clickRow(board, rowOf("107"));
        // Nothing signals that a sheet did not open, so a short pause gives a wrong one time to
        // appear. The snack is checked too: the tap must not even give a message.
        QTest::qWait(100);
        QVERIFY(!rig.sheet());
        QCOMPARE(rig.snack(), QString());

        HotelRig::clickRow(board, rowOf("101"));
        QTRY_VERIFY(rig.sheet());
        QCOMPARE(rig.sheet()->objectName(), QStringLiteral("staySheet"));
        QCOMPARE(rig.sheet()->findChild<QLabel *>(QStringLiteral("stayTitle"))->text(),
                 QStringLiteral("RES-1 — Kwame Mensah"));
        rig.sheet()->reject();
        // The old sheet has to be gone before the next tap, or the wait after that tap would be
        // met by it.
        QTRY_VERIFY(!rig.sheet());

        HotelRig::clickRow(board, rowOf("104"));
        QTRY_VERIFY(rig.sheet());
        QCOMPARE(rig.sheet()->findChild<QLabel *>(QStringLiteral("roomSheetTitle"))->text(),
                 QStringLiteral("Room 104 — Standard"));
        // All three actions are offered, "markDirty" too, although room 104 is already dirty.
        QVERIFY(rig.sheet()->findChild<QPushButton *>(QStringLiteral("markClean")));
        QVERIFY(rig.sheet()->findChild<QPushButton *>(QStringLiteral("markDirty")));
        QVERIFY(rig.sheet()->findChild<QPushButton *>(QStringLiteral("outOfOrder")));
    }

    // Chips filter on the client; a filter that leaves nothing shows the panel
    // with "New booking" under the chips; the filter survives view switches
    // and loads.
    void reservations_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("rows");
        // Paid 320 of 300 reads plainly as "paid" here, unlike the negative balance in the
        // departures list.
        const QString kwame = QStringLiteral("Kwame Mensah • Standard • Room 101 | RES-1 • 3/3/2026 → "
                                             "5/3/2026 • 2 night(s) | EUR 300.00 | paid");
        // Owes 700 - 500 = 200. The front desk's copy of this booking has 0 paid, so the figure
        // shows that the row comes from the reservations read.
        const QString yaa = QStringLiteral(
            "Yaa Asantewaa • Standard | RES-2 • 5/3/2026 → 7/3/2026 • 2 night(s) | EUR 700.00 | owes EUR 200.00");
        // The amounts arrive as strings, and 1100 - 1099.991 leaves 0.009, less than a cent, which
        // counts as paid.
        const QString daniel = QStringLiteral(
            "Daniel Osei • Deluxe | RES-3 • 1/2/2026 → 3/2/2026 • 2 night(s) | EUR 1100.00 | paid");
        // Cancelling does not clear the balance: the full 550 still shows as owed.
        const QString samuel = QStringLiteral(
            "Samuel Tetteh • Deluxe | RES-4 • 10/2/2026 → 11/2/2026 • 1 night(s) | EUR 550.00 | owes EUR 550.00");
        QTest::newRow("All") << "" << QStringList{kwame, yaa, daniel, samuel};
        QTest::newRow("Confirmed") << "CONFIRMED" << QStringList{yaa};
        QTest::newRow("In house") << "CHECKED_IN" << QStringList{kwame};
        QTest::newRow("Checked out") << "CHECKED_OUT" << QStringList{daniel};
        QTest::newRow("Cancelled") << "CANCELLED" << QStringList{samuel};
        // No booking in the fixture has this status, so this is the row that reaches the empty
        // panel.
        QTest::newRow("No-show") << "NO_SHOW" << QStringList{};
    }
    void reservations()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, rows);
        HotelRig rig;
        HotelScreen *screen = rig.openDesk();
        QTest::mouseClick(rig.child<ui::SegmentedControl>("hotelView")->segment(QStringLiteral("reservations")),
                          Qt::LeftButton);
        QTest::mouseClick(rig.child<ui::FilterChips>("statusChips")->chip(status), Qt::LeftButton);
        auto *list = rig.child<QListView>("reservationList");
        // Compares the model's rows, so the filter must have taken effect in the model and not
        // just in what the list paints.
        QCOMPARE(
            rowsOf(list->model(), {&ui::RowTexts::subtitle, &ui::RowTexts::figure, &ui::RowTexts::caption}),
            rows);
        QCOMPARE(list->isVisible(), !rows.isEmpty());
        if (status.isEmpty())
            test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-reservations"));
        QCOMPARE(rig.child<QWidget>("noBookings")->isVisible(), rows.isEmpty());
        // The chips must stay when nothing matches, or there would be no way back to another
        // filter.
        QVERIFY(rig.child<QWidget>("statusChips")->isVisible());

        // Another view and back, and a load: the same chip, the same rows.
        screen->showView(HotelScreen::deskView);
        QTest::mouseClick(rig.child<QToolButton>("refresh"), Qt::LeftButton);
        HotelRig::loaded(screen);
        QTest::mouseClick(rig.child<ui::SegmentedControl>("hotelView")->segment(QStringLiteral("reservations")),
                          Qt::LeftButton);
        QCOMPARE(rig.child<ui::FilterChips>("statusChips")->current(), status);
        // This is the list found before the switch, so the test relies on the screen keeping that
        // widget across views and loads.
        QCOMPARE(list->model()->rowCount(), rows.size());
        if (rows.isEmpty()) {
            QTest::mouseClick(rig.child<QWidget>("noBookings")->findChild<QPushButton *>(), Qt::LeftButton);
            QTRY_VERIFY(rig.maybeChild<QDialog>("bookingDialog"));
        }
    }

    // Any of the three reads failing shows the failure; "Retry" loads again.
    void failedLoadAndRetry_data()
    {
        QTest::addColumn<QString>("path");
        // 0 is not an HTTP status here: it marks the row whose connection is dropped without an
        // answer.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("front desk refused") << "/hotel/frontdesk" << 500 << "Desk unavailable";
        QTest::newRow("bookings refused") << "/hotel/reservations" << 503 << "Desk unavailable";
        // This 404 has an empty body, so the message cannot come from the server, unlike the two
        // rows above, whose "error" text is shown word for word.
        QTest::newRow("room types not found") << "/hotel/room-types" << 404 << "Not found.";
        QTest::newRow("bookings cut off") << "/hotel/reservations" << 0 << "Could not load: No connection to the server.";
    }
    void failedLoadAndRetry()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, message);
        HotelRig rig;
        // Only the one path is overridden, and before the screen opens. The other two reads still
        // answer, so a single failure must be enough.
        if (status == 0)
            rig.server.reply("GET", path.toStdString(), Reply::drop());
        else if (status == 404)
            rig.server.reply("GET", path.toStdString(), Reply::empty(404));
        else
            rig.server.reply("GET", path.toStdString(), Reply::json(R"({"error":"Desk unavailable"})", status));
        // Opened directly, because openDesk waits for the content and ends the run with qFatal
        // when it does not show.
        auto *screen = rig.open<HotelScreen>(false);
        // maybeChild is asked first, so child is reached only once the panel exists.
        QTRY_VERIFY(rig.maybeChild<QWidget>("hotelLoadFailed") && rig.child<QWidget>("hotelLoadFailed")->isVisible());
        QCOMPARE(rig.shownText("emptyStateTitle"), QStringLiteral("Could not load"));
        QCOMPARE(rig.shownText("emptyStateMessage"), message);

        // Puts the working endpoints back over the failing reply. The desk still holds the
        // fixture, so the retry finds all seven rooms.
        rig.desk.install(rig.server);
        QTest::mouseClick(rig.child<QWidget>("hotelLoadFailed")->findChild<QPushButton *>(), Qt::LeftButton);
        HotelRig::loaded(screen);
        QCOMPARE(screen->data().desk.rooms.size(), 7);
    }

    // Closed while its read hangs: nothing shown, nothing sent, no crash.
    void closedWhileItsRequestHangs()
    {
        HotelRig rig;
        rig.desk.setHanging("GET /hotel/reservations", true);
        rig.open<HotelScreen>(false);
        // The request must have reached the server before the page closes, or nothing would be in
        // flight to outlive the screen.
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/reservations"), 1);
        rig.closeTop();
        rig.desk.setHanging("GET /hotel/reservations", false);
        rig.server.releaseHung();
        // Lets the client deal with the late answer. A callback still reaching into the closed
        // screen would do its harm during this wait.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(rig.server.countOf("PUT", "/hotel/rooms/r101/housekeeping"), 0);
    }

    // The cleaner's whole application: housekeeping at once, no view switch,
    // no booking, "Refresh" and "Log out".
    void cleanersScreen()
    {
        HotelRig rig({.role = QStringLiteral("CASHIER"), .position = QStringLiteral("Cleaner")});
        // The role is CASHIER, so it is the position that makes this user a cleaner.
        QVERIFY(rig.session.user().isCleaner());
        HotelScreen *screen = rig.openDesk(true);
        QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), QStringLiteral("Housekeeping"));
        QVERIFY(rig.child<QToolButton>("refresh"));
        QVERIFY(!rig.maybeChild<QToolButton>("newBooking"));
        QVERIFY(!rig.maybeChild<QToolButton>("backButton"));
        QVERIFY(!rig.maybeChild<ui::SegmentedControl>("hotelView"));
        QVERIFY(rig.child<QListView>("housekeepingList")->isVisible());
        // Asking for another view in code must have no effect either, not just the missing switch.
        screen->showView(HotelScreen::reservationsView);
        QCOMPARE(screen->view(), HotelScreen::housekeepingView);
        QTest::mouseClick(rig.child<QToolButton>("logout"), Qt::LeftButton);
        QTRY_VERIFY(!rig.session.signedIn());
    }

    // After a load the response cache holds both PIN-carrying reads, without
    // a single "doorPasscode"; offline the desk opens from them, without PINs.
    void pinsNeverCached()
    {
        HotelRig rig;
        // Declared after the rig, so it is destroyed before the rig's client, which holds a
        // pointer to it. That is why the test takes the pointer back at its end.
        db::ResponseCache cache(rig.database);
        rig.client.setCache(&cache);
        HotelScreen *screen = rig.openDesk();
        // The live data does carry the PIN: it is left out of the stored copy, not of what the
        // desk shows.
        QCOMPARE(screen->data().desk.departures.at(0).doorPasscode, std::optional<QString>(QStringLiteral("482913")));
        // The table is read only once the client has nothing left to do.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        const auto rows = wait(rig.database.withConnection<QList<std::pair<QString, QString>>>([](QSqlDatabase &db) {
            QList<std::pair<QString, QString>> out;
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT key, body FROM cached_responses"));
            while (q.next())
                out.append({q.value(0).toString(), q.value(1).toString()});
            return out;
        }));
        QStringList keys;
        for (const auto &[key, body] : rows) {
            keys << key;
            // Looks for the field name and then for the digits, so a PIN stored under another name
            // is caught as well.
            QVERIFY2(!body.contains(QStringLiteral("doorPasscode")), qPrintable(key));
            QVERIFY2(!body.contains(QStringLiteral("482913")), qPrintable(key));
        }
        // Without these two checks the loop above would also pass on an empty table.
        QVERIFY(keys.join(QLatin1Char(' ')).contains(QStringLiteral("/hotel/frontdesk")));
        QVERIFY(keys.join(QLatin1Char(' ')).contains(QStringLiteral("/hotel/reservations")));

        rig.closeTop();
        // From here on no read can reach a server, so what openDesk shows has to come from the
        // cache.
        rig.client.setBaseUrl(closedAddress());
        HotelScreen *offline = rig.openDesk();
        QCOMPARE(offline->data().desk.rooms.size(), 7);
        QCOMPARE(offline->data().reservations.size(), 4);
        QVERIFY(!offline->data().desk.departures.at(0).doorPasscode);
        // The first reservation is res-1, which had the same PIN as the departure in the live
        // answer.
        QVERIFY(!offline->data().reservations.at(0).doorPasscode);
        rig.closeTop();
        // The client must be idle before its cache is taken away, as the cache ends with this
        // function, ahead of the rig.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        rig.client.setCache(nullptr);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestHotelDesk test;
    // qExec returns the number of failed tests, so the process exits with 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotel_desk.moc"
