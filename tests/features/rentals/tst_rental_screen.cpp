// The rentals list driven as a user would, against scripted answers: each
// chip's query, rows and the order sheet from a table of order shapes, the
// moves each status offers with their own client UUIDs and messages, a
// refused move keeping the list, the newest load's answer only, the empty
// states, "Rental items" opening the editor rentable, and the page closed
// while its read hangs; the booked days as the local days of the sent
// instants under three time zones.
#include "rental_rig.h"
#include "zone_runs.h"

#include "features/rentals/list/rental_order_sheet.h"

#include "core/async.h"
#include "shared/bottom_sheet.h"
#include "shared/navigation/routes/product_route_types.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <mutex>
#include <string_view>

using namespace tandivo;
using namespace tandivo::rentals;
using namespace tandivo::test;

namespace {

// Shared by several tests, and the row numbers in their tables are positions in this array, so a
// new order belongs at the end. The shapes differ on purpose: r1 sends some amounts as numbers and
// some as text, r2 has a null customer, an unreadable return date and a total that is no number,
// r3 sends overdue as the text "true", and r5 carries a status without a label.
const std::string kOrders =
    R"([{"id":"r1","orderNo":"RNT-0001","status":"RESERVED","customer":{"name":"Ama Owusu"},)"
    R"("pickupDate":"2026-03-05T09:00:00.000Z","returnDate":"2026-03-07T09:00:00.000Z",)"
    R"("lines":[{"quantity":2,"description":"Canopy tent","days":2,"lineTotal":1000},)"
    R"({"quantity":"10","description":"Banquet chair","days":"2","lineTotal":"100"}],"total":1234.5,"deposit":50},)"
    R"({"id":"r2","orderNo":"RNT-0002","status":"PICKED_UP","overdue":true,"customer":null,)"
    R"("pickupDate":"2026-03-01T09:00:00.000+02:00","returnDate":"garbled","total":"lots","deposit":"0"},)"
    R"({"id":"r3","orderNo":"RNT-0003","status":"RETURNED","overdue":"true","total":"80","deposit":"abc"},)"
    R"({"id":"r4","orderNo":"RNT-0004","status":"CANCELLED","total":10},)"
    R"({"id":"r5","orderNo":"RNT-0005","status":"ON_HOLD","total":0}])";

ui::RecordListView *list(RentalRig &rig)
{
    return rig.child<ui::RecordListView>("rentalsList");
}

// Reads the list's own model and not the table's, so the row is the order's place in the answer,
// whatever order the table shows.
QString cell(RentalRig &rig, int row, int column)
{
    return list(rig)->model()->index(row, column).data().toString();
}

// Opens the sheet of the row and gives it.
RentalOrderSheet *openSheet(RentalRig &rig, int row)
{
    // The table may order its rows differently from the answer, so the wanted row is searched for
    // through sourceRow() over the view's rows. Making it current with ClearAndSelect and Rows
    // also drops an earlier selection, which matters when a test opens a second sheet.
    QTableView *table = list(rig)->table();
    for (int v = 0; v < table->model()->rowCount(); ++v)
        if (list(rig)->sourceRow(v) == row)
            table->selectionModel()->setCurrentIndex(
                table->model()->index(v, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The button names no order itself, so the row has to be selected before this click.
    QTest::mouseClick(rig.child<QPushButton>("openRental"), Qt::LeftButton);
    RentalOrderSheet *sheet = nullptr;
    // The sheet may come some turns of the event loop after the click. The lambda assigns as it
    // tests, so the pointer that ended the wait is the one returned. A helper that returns a value
    // cannot use QVERIFY, hence qFatal, which ends the whole run and not just this test.
    if (!QTest::qWaitFor([&] { return (sheet = rig.navigator.findChild<RentalOrderSheet *>()) != nullptr; },
                         5000))
        qFatal("no order sheet");
    return sheet;
}

QString labelIn(QWidget *sheet, const char *name)
{
    auto *l = sheet->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<none>");
}

// Asks for the buttons in a fixed order, and the expected lists must follow it: a reserved order
// gives pickUp, then cancelRental. Only a button's existence counts here, not whether it is
// enabled.
QStringList buttonsIn(QWidget *sheet)
{
    QStringList names;
    for (const char *name : {"pickUp", "giveBack", "cancelRental"})
        if (sheet->findChild<QPushButton *>(QLatin1String(name)))
            names << QLatin1String(name);
    return names;
}

} // namespace

// Each test builds a rig of its own, so request counts start at zero. The scripted answers go in
// before open(), because opening the screen already loads the list.
class TestRentalScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipQueries_data()
    {
        // The chip column is the end of the chip button's object name, as in statusChips_RESERVED,
        // and the query column is the whole raw query string, so an extra parameter would fail
        // too.
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("query");
        // "All" is expected to send no status parameter at all, not an empty one.
        QTest::newRow("All") << "ALL"
                             << "";
        QTest::newRow("Reserved") << "RESERVED"
                                  << "status=RESERVED";
        QTest::newRow("Out") << "PICKED_UP"
                             << "status=PICKED_UP";
        QTest::newRow("Returned") << "RETURNED"
                                  << "status=RETURNED";
        QTest::newRow("Cancelled") << "CANCELLED"
                                   << "status=CANCELLED";
    }
    void chipQueries()
    {
        QFETCH(QString, chip);
        QFETCH(QString, query);
        RentalRig rig;
        // One scripted reply serves both loads, the one on opening and the one after the chip.
        rig.server.reply("GET", "/rentals", Reply::json("[]"));
        rig.open<RentalScreen>();
        // The opening load must have arrived before the chip is pressed; otherwise a count of 2
        // could not be read as the opening load plus the chip's.
        QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 1);
        // The list opens on "All", so that row presses nothing and checks the query of the opening
        // load.
        if (chip != QLatin1String("ALL")) {
            QTest::mouseClick(rig.child<QPushButton>(qPrintable(QStringLiteral("statusChips_") + chip)),
                              Qt::LeftButton);
            QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 2);
        }
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::empty);
        // The last request is the one that counts: for "Reserved" the first of the two had an
        // empty query and the second has status=RESERVED.
        QCOMPARE(QString::fromStdString(rig.server.requestsTo("GET", "/rentals").back().rawQuery), query);
        // The customers were read once, streamed; the catalogue is local.
        QCOMPARE(rig.server.countOf("GET", "/customers"), 1);
        QCOMPARE(rig.server.countOf("GET", "/products"), 0);
    }

    // Rows and the sheet from odd and ordinary orders.
    void rowsAndSheets_data()
    {
        // The order, period and status columns are what the list's row shows; sheetPeriod, deposit
        // and moves are what the order's sheet shows for the same order.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sheetPeriod");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QStringList>("moves");
        // "2 item(s)" counts the order's lines, not the pieces: the quantities 2 and 10 would give
        // 12.
        QTest::newRow("reserved, two lines, deposit")
            << 0 << "RNT-0001  ·  Ama Owusu"
            << "05 Mar → 07 Mar  ·  2 item(s)"
            << "Reserved"
            << "Pickup 05 Mar 2026   ·   Return 07 Mar 2026"
            << "Deposit held: GHS 50.00" << QStringList{"pickUp", "cancelRental"};
        // With the return date unreadable the row leaves out the period altogether, while the
        // sheet still shows the pickup day and a dash for the return. The sent overdue flag takes
        // the place of the status label, and a deposit of "0" makes no deposit line.
        QTest::newRow("overdue walk-in, unreadable return")
            << 1 << "RNT-0002  ·  Walk-in"
            << "0 item(s)"
            << "OVERDUE"
            << "Pickup 01 Mar 2026   ·   Return —"
            << "<none>" << QStringList{"giveBack", "cancelRental"};
        // The text "true" does not count as overdue, so the plain status label stays. The deposit
        // "abc" is no number and is treated like none. An order already returned offers no moves.
        QTest::newRow("returned, only a sent true is overdue") << 2 << "RNT-0003  ·  Walk-in"
                                                               << "0 item(s)"
                                                               << "Returned"
                                                               << "Pickup —   ·   Return —"
                                                               << "<none>" << QStringList{};
        // Neither date was sent, which the sheet shows as two dashes. A cancelled order offers no
        // moves either.
        QTest::newRow("cancelled") << 3 << "RNT-0004  ·  Walk-in"
                                   << "0 item(s)"
                                   << "Cancelled"
                                   << "Pickup —   ·   Return —"
                                   << "<none>" << QStringList{};
        // An unknown status is shown just as it was sent, and no move is offered for it.
        QTest::newRow("a status the screen does not know") << 4 << "RNT-0005  ·  Walk-in"
                                                           << "0 item(s)"
                                                           << "ON_HOLD"
                                                           << "Pickup —   ·   Return —"
                                                           << "<none>" << QStringList{};
    }
    void rowsAndSheets()
    {
        QFETCH(int, row);
        QFETCH(QString, order);
        QFETCH(QString, period);
        QFETCH(QString, status);
        QFETCH(QString, sheetPeriod);
        QFETCH(QString, deposit);
        QFETCH(QStringList, moves);
        RentalRig rig;
        rig.server.reply("GET", "/rentals", Reply::json(kOrders));
        rig.open<RentalScreen>();
        // The answer arrives through the event loop, so the cells may be read only once the list
        // reports that it has records.
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
        shot(rig.navigator.top(), "rentals-list");
        // The cells are compared before the sheet opens. Column 2 is not part of this table.
        QCOMPARE(cell(rig, row, 0), order);
        QCOMPARE(cell(rig, row, 1), period);
        QCOMPARE(cell(rig, row, 3), status);
        RentalOrderSheet *sheet = openSheet(rig, row);
        if (row == 0) {
            QCOMPARE(labelIn(sheet, "sheetLine0"), QStringLiteral("2 × Canopy tent  (2d)"));
            QCOMPARE(labelIn(sheet, "sheetLineTotal1"), QStringLiteral("GHS 100.00"));
            QCOMPARE(labelIn(sheet, "sheetTotal"), QStringLiteral("GHS 1,234.50"));
            // Gives the sheet time to settle before the picture; the comparisons do not need the
            // wait.
            QTest::qWait(400);
            shot(&rig.navigator, "rentals-order-sheet");
        }
        // The total "lots" is no number and reads as zero, not as an empty label.
        if (row == 1)
            QCOMPARE(labelIn(sheet, "sheetTotal"), QStringLiteral("GHS 0.00"));
        QCOMPARE(labelIn(sheet, "sheetPeriod"), sheetPeriod);
        QCOMPARE(labelIn(sheet, "sheetDeposit"), deposit);
        QCOMPARE(buttonsIn(sheet), moves);
        // Closing by reject() chooses no move. The wait after it lets the sheet go before the rig
        // is taken down.
        sheet->reject();
        QTRY_VERIFY(!rig.navigator.findChild<RentalOrderSheet *>());
    }

    // Each move closes the sheet, goes once under its own UUID (the same on a
    // retry after a refusal), says so and loads again; a refusal keeps the list.
    void moves_data()
    {
        // The row is the order's position in kOrders: r1 is reserved and r2 is picked up. The last
        // table row cancels an order that is already out, which is allowed as well as returning
        // it.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("pick up") << 0 << "pickUp"
                                 << "/rentals/r1/pickup"
                                 << "Marked picked up";
        QTest::newRow("return") << 1 << "giveBack"
                                << "/rentals/r2/return"
                                << "Marked returned";
        QTest::newRow("cancel while out") << 1 << "cancelRental"
                                          << "/rentals/r2/cancel"
                                          << "Rental cancelled";
    }
    void moves()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, message);
        RentalRig rig;
        rig.server.reply("GET", "/rentals", Reply::json(kOrders));
        // The lock keeps the count right should the server run the handler alongside the test. The
        // count decides the answer: 409 with a message for the first call, success for later ones.
        std::mutex m;
        int calls = 0;
        rig.server.route("POST", path.toStdString(), [&](const RecordedRequest &) {
            std::lock_guard lock(m);
            return ++calls == 1 ? Reply::json(R"({"error":"The rental moved on meanwhile."})", 409)
                                : Reply::json("{}");
        });
        rig.open<RentalScreen>();
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
        // Attempt 0 is refused and attempt 1 accepted. The sheet is opened anew each time, because
        // a move closes it whatever the server answers.
        for (int attempt = 0; attempt < 2; ++attempt) {
            RentalOrderSheet *sheet = openSheet(rig, row);
            QTest::mouseClick(sheet->findChild<QPushButton *>(button), Qt::LeftButton);
            // Exactly attempt + 1 requests, so 1 and then 2: a click that sent the move twice
            // would miss the expected count.
            QTRY_COMPARE(rig.server.countOf("POST", path.toStdString()), attempt + 1);
            QTRY_VERIFY(!rig.navigator.findChild<RentalOrderSheet *>());
            if (attempt == 0) {
                QTRY_COMPARE(rig.snack(), QStringLiteral("The rental moved on meanwhile."));
                // A refusal does not load the list again, so the one GET is still that of the
                // opening. The second GET, awaited after the loop, belongs to the accepted move.
                QCOMPARE(rig.server.countOf("GET", "/rentals"), 1);
                QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
            }
        }
        QTRY_COMPARE(rig.snack(), message);
        QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 2);
        const auto sent = rig.server.requestsTo("POST", path.toStdString());
        // Checked before the two requests are indexed; a failed QCOMPARE leaves the test here
        // instead of reading past the end.
        QCOMPARE(sent.size(), size_t(2));
        // A refused move and its retry are one action: one UUID.
        QCOMPARE(sent[0].json().at("clientUuid"), sent[1].json().at("clientUuid"));
    }

    // A quick change of chip: the list shows the newest load's answer only.
    void newestLoadWins()
    {
        RentalRig rig;
        // The handler tells the two loads apart by the status parameter and delays only the one
        // without it. The older load thus answers about 600 ms after it was asked, when the newer
        // one has long been shown.
        rig.server.route("GET", "/rentals", [](const RecordedRequest &r) {
            // The first ("All") answers late, after "Out" has answered.
            if (r.param("status").empty())
                return Reply::json(kOrders).delayed(600);
            return Reply::json(R"([{"id":"r2","orderNo":"RNT-0002","status":"PICKED_UP","total":5}])");
        });
        rig.open<RentalScreen>();
        // The slow load must be under way before the chip is pressed, or there would be no older
        // answer to come in late.
        QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 1);
        QTest::mouseClick(rig.child<QPushButton>("statusChips_PICKED_UP"), Qt::LeftButton);
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
        // 900 ms outlasts the 600 ms delay, so the old answer has come by now. Had the list taken
        // it, there would be the five rows of kOrders and not one.
        QTest::qWait(900);
        QCOMPARE(list(rig)->model()->rowCount(), 1);
        QCOMPARE(cell(rig, 0, 0), QStringLiteral("RNT-0002  ·  Walk-in"));
    }

    void emptyStates_data()
    {
        // withItems goes to the rig's constructor and decides whether there is an item to hire
        // out; the server's answer is the same empty list in both rows.
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QString>("message");
        QTest::newRow("with rental items") << true << "Create a rental to hire items out.";
        QTest::newRow("without") << false << "First add an item you hire out, then create a rental.";
    }
    void emptyStates()
    {
        QFETCH(bool, withItems);
        QFETCH(QString, message);
        RentalRig rig(withItems);
        rig.server.reply("GET", "/rentals", Reply::json("[]"));
        rig.open<RentalScreen>();
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::empty);
        // The message is looked for by its text among all of the list's labels. isVisibleTo() asks
        // whether the label would show within the list, so it works without the window on screen,
        // and a hidden label with the right words does not count.
        bool shown = false;
        for (QLabel *l : list(rig)->findChildren<QLabel *>())
            shown = shown || (l->isVisibleTo(list(rig)) && l->text() == message);
        QVERIFY(shown);
        shot(rig.navigator.top(), withItems ? "rentals-empty" : "rentals-empty-no-items");
    }

    void failedLoadOffersRetry()
    {
        RentalRig rig;
        // The refusal carries a readable message, yet the list must end in its failed state and
        // not in the empty one.
        rig.server.reply("GET", "/rentals", Reply::json(R"({"error":"Rentals are switched off."})", 403));
        rig.open<RentalScreen>();
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::failed);
        // The good answer is put in place before "Retry" is pressed, since the press itself starts
        // the next load.
        rig.server.reply("GET", "/rentals", Reply::json(kOrders));
        // The button is searched for inside the failure page, so one of the same name elsewhere in
        // the list cannot be pressed by mistake.
        QWidget *failure = list(rig)->findChild<QWidget *>(QStringLiteral("loadFailure"));
        QVERIFY(failure);
        QTest::mouseClick(failure->findChild<QPushButton *>(QStringLiteral("emptyStateAction")),
                          Qt::LeftButton);
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
    }

    // No rentable item: "New rental" offers to add one, which opens the editor rentable.
    void newRentalWithoutItemsAsksForOne()
    {
        RentalRig rig(false);
        bool rentable = false;
        // A bare page takes the editor's place, and the route's builder notes how it was asked
        // for: starting rentable, with a callback for the saved item, and without a product id,
        // which means a new item.
        rig.routes().addRoute<ProductEditorRoute>([&](AppScope &, const ProductEditorRoute &route) {
            rentable = route.startRentable && route.onSaved && !route.productId;
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("editorStandIn"));
            return page;
        });
        rig.server.reply("GET", "/rentals", Reply::json("[]"));
        auto *screen = rig.open<RentalScreen>();
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::empty);
        // newRental() waits for the dialog's answer, which this test gives further down. Waiting
        // for it here would never end, so it is started and left to run.
        startDetached(screen->newRental());
        ui::DialogFrame *ask = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (ask = rig.navigator.findChild<ui::DialogFrame *>()) != nullptr; }, 5000));
        QCOMPARE(ask->titleLabel()->text(), QStringLiteral("No rental items yet"));
        ask->confirm();
        QTRY_COMPARE(rig.navigator.top()->objectName(), QStringLiteral("editorStandIn"));
        QVERIFY(rentable);
    }

    // The booking form sends each day's local midnight in UTC; the row and
    // the sheet show the local day of that instant, so a rental booked for
    // 27-30 Mar reads 27-30 Mar east of UTC too (Berlin changes its clocks on
    // 28 Mar), and an instant late in the UTC day is the next day there.
    void periodsAreTheLocalDays_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("pickup");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("sheetPeriod");
        // The three "as booked" rows share these texts: the sent instants differ by zone but fall
        // on the same local days.
        const QString booked = QStringLiteral("27 Mar → 30 Mar  ·  0 item(s)");
        const QString bookedSheet = QStringLiteral("Pickup 27 Mar 2027   ·   Return 30 Mar 2027");
        QTest::newRow("Accra, as booked") << "Africa/Accra"
                                          << "2027-03-27T00:00:00.000Z"
                                          << "2027-03-30T00:00:00.000Z" << booked << bookedSheet;
        // Local midnight in Berlin on both days, with different offsets: 23:00 UTC on the 26th is
        // 00:00 on the 27th at +1, and 22:00 UTC on the 29th is 00:00 on the 30th at +2. One fixed
        // offset for both would get one of them wrong by an hour.
        QTest::newRow("Berlin, as booked") << "Europe/Berlin"
                                           << "2027-03-26T23:00:00.000Z"
                                           << "2027-03-29T22:00:00.000Z" << booked << bookedSheet;
        // Tokyo is nine hours ahead, so 15:00 UTC is midnight of the next day there.
        QTest::newRow("Tokyo, as booked") << "Asia/Tokyo"
                                          << "2027-03-26T15:00:00.000Z"
                                          << "2027-03-29T15:00:00.000Z" << booked << bookedSheet;
        // 23:30 UTC on 26 Mar is still the 26th in Accra but 00:30 on the 27th in Berlin. The
        // return is sent with an offset: 12:00 at +02:00 is 10:00 UTC, the 30th in Accra and
        // Berlin alike.
        for (const char *zone : dateZones()) {
            // Anything but Accra counts as east here, so a zone west of Greenwich added to
            // dateZones() would need an expectation of its own. The string_view makes this a
            // comparison of the text and not of two pointers.
            const bool east = std::string_view(zone) != "Africa/Accra";
            QTest::addRow("%s, 23:30 UTC", zone)
                << QString::fromLatin1(zone) << "2027-03-26T23:30:00.000Z"
                << "2027-03-30T12:00:00.000+02:00"
                << (east ? booked : QStringLiteral("26 Mar → 30 Mar  ·  0 item(s)"))
                << (east ? bookedSheet : QStringLiteral("Pickup 26 Mar 2027   ·   Return 30 Mar 2027"));
        }
    }
    void periodsAreTheLocalDays()
    {
        QFETCH(QString, zone);
        QFETCH(QString, pickup);
        QFETCH(QString, back);
        QFETCH(QString, period);
        QFETCH(QString, sheetPeriod);
        // Made before the rig, so the screen is built and the dates are read with the zone already
        // set.
        InZone inZone(zone);
        RentalRig rig;
        // The two-argument arg() fills both places in one pass, so the inserted pickup is not
        // itself searched for a place marker.
        rig.server.reply("GET", "/rentals",
                         Reply::json(QStringLiteral(R"([{"id":"r9","orderNo":"RNT-0009","status":"RESERVED",)"
                                                    R"("pickupDate":"%1","returnDate":"%2","total":10}])")
                                         .arg(pickup, back)
                                         .toStdString()));
        rig.open<RentalScreen>();
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
        QCOMPARE(cell(rig, 0, 1), period);
        // Only one table row is pictured, so that others do not write the same picture names
        // again.
        const bool pictured = QTest::currentDataTag() == QLatin1String("Berlin, as booked");
        if (pictured)
            shot(rig.navigator.top(), "rentals-list-berlin");
        RentalOrderSheet *sheet = openSheet(rig, 0);
        QCOMPARE(labelIn(sheet, "sheetPeriod"), sheetPeriod);
        if (pictured) {
            QTest::qWait(400);
            shot(&rig.navigator, "rentals-order-sheet-berlin");
        }
        sheet->reject();
        QTRY_VERIFY(!rig.navigator.findChild<RentalOrderSheet *>());
    }

    // Closing the screen while an order's sheet is open ends the wait for the
    // sheet (asan reports a wait left suspended as a leak) and moves nothing.
    void closedWithASheetOpen()
    {
        RentalRig rig;
        rig.server.reply("GET", "/rentals", Reply::json(kOrders));
        rig.open<RentalScreen>();
        QTRY_COMPARE(list(rig)->state(), ui::RecordListView::State::records);
        openSheet(rig, 0);
        // The page is closed beneath its open sheet, without the sheet being answered first.
        rig.closeTop();
        QTRY_VERIFY(!rig.navigator.findChild<RentalOrderSheet *>());
        // A move would have loaded the list again. After a short wait for such a load, the single
        // GET shows that closing was not taken as a choice.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/rentals"), 1);
    }

    void closedWhileItsReadHangs()
    {
        RentalRig rig;
        rig.server.reply("GET", "/rentals", Reply::hang());
        rig.open<RentalScreen>();
        // The request has to have reached the server before the page closes, so that there is a
        // hanging read to answer afterwards.
        QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 1);
        rig.closeTop();
        // The answer is released only after the page is gone. The test is that its arrival touches
        // nothing of the closed page; the wait that follows gives it time to come.
        rig.server.answerHung(Reply::json(kOrders));
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("POST", "/rentals"), 0);
    }
};

QTEST_MAIN(TestRentalScreen)
#include "tst_rental_screen.moc"
