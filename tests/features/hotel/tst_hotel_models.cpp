// The hotel's hand-written models, each watched by Qt's model tester from
// before its first data and kept through it: filled, grown, narrowed and
// emptied; the reservations seen through their status filter while both the
// rows and the status change.
#include "features/hotel/desk/room_board_model.h"
#include "features/hotel/desk/stay_list_model.h"
#include "features/hotel/housekeeping/housekeeping_view.h"
#include "features/hotel/reports/report_card_model.h"
#include "features/hotel/reservations/reservation_list_model.h"

#include "model_watch.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::hotel;

namespace {

// One model is taken through all the sizes in turn: filled with 3, grown to 7, cut to 1, grown to
// 4, emptied. The order matters, because each step changes the rows left by the one before.
const QList<int> kSizes{3, 7, 1, 4, 0};

// Ids come from the position, so r0 is the same room in lists of every length and a longer list
// only extends a shorter one. Statuses repeat every four rooms and occupants every three, so
// occupied rooms differ in status: r0 is clean, r3 out of order, r6 inspected.
QList<HotelRoom> rooms(int n)
{
    static const QString statuses[] = {housekeeping::clean, housekeeping::dirty, housekeeping::inspected,
                                       housekeeping::outOfOrder};
    QList<HotelRoom> out;
    for (int i = 0; i < n; ++i) {
        HotelRoom r{.id = QStringLiteral("r%1").arg(i),
                    .number = QString::number(101 + i),
                    .housekeeping = statuses[i % 4]};
        if (i % 3 == 0)
            r.occupant = RoomOccupant{QStringLiteral("res-%1").arg(i), QStringLiteral("Guest %1").arg(i)};
        out << r;
    }
    return out;
}

// Bookings of every status in turn, every other one owing.
QList<Reservation> bookings(int n)
{
    static const QString statuses[] = {QStringLiteral("CONFIRMED"), QStringLiteral("CHECKED_IN"),
                                       QStringLiteral("CHECKED_OUT"), QStringLiteral("CANCELLED")};
    QList<Reservation> out;
    for (int i = 0; i < n; ++i) {
        Reservation r;
        r.id = QStringLiteral("b%1").arg(i);
        r.resNo = QStringLiteral("RES-%1").arg(i);
        r.guestName = QStringLiteral("Guest %1").arg(i);
        r.status = statuses[i % 4];
        // Each booking starts a day after the one before and lasts two days, in step with its
        // nights: b3 runs from 4 to 6 March 2026.
        r.checkInDay = QDate(2026, 3, 1).addDays(i);
        r.checkOutDay = r.checkInDay.addDays(2);
        r.nights = QStringLiteral("2");
        r.total = 300;
        // Even bookings have paid 100 of 300 and owe 200; odd ones are paid in full.
        r.amountPaid = i % 2 ? 300 : 100;
        out << r;
    }
    return out;
}

QList<ReportCard> cards(int n)
{
    QList<ReportCard> out;
    for (int i = 0; i < n; ++i)
        out << ReportCard{QStringLiteral("Guest %1").arg(i), QStringLiteral("RES-%1").arg(i),
                          QStringLiteral("EUR 100.00"), QString(), i % 2 == 0};
    return out;
}

} // namespace

class TestHotelModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roomBoard()
    {
        RoomBoardModel model;
        // The tester is attached while the model is still empty, so the first fill is checked like
        // the later changes.
        test::watchModel(&model);
        for (int n : kSizes) {
            model.setRooms(rooms(n));
            QCOMPARE(model.rowCount(), n);
        }
    }

    void housekeeping()
    {
        HousekeepingModel model;
        test::watchModel(&model);
        for (int n : kSizes) {
            model.setRooms(rooms(n));
            QCOMPARE(model.rowCount(), n);
        }
    }

    void stays_data()
    {
        QTest::addColumn<int>("kind");
        // The kind travels through the test table as an int and is cast back in stays.
        QTest::newRow("arrivals") << int(StayListModel::Kind::arrivals);
        QTest::newRow("departures") << int(StayListModel::Kind::departures);
    }
    void stays()
    {
        QFETCH(int, kind);
        StayListModel model{StayListModel::Kind(kind)};
        test::watchModel(&model);
        for (int n : kSizes) {
            model.setStays(bookings(n), QStringLiteral("EUR"));
            // The bookings have mixed statuses, yet the count is n for both kinds: the model shows
            // what it is given and filters nothing.
            QCOMPARE(model.rowCount(), n);
        }
    }

    void reservationsThroughTheirFilter()
    {
        ReservationListModel rows;
        StatusFilter shown;
        // Both models are watched before they are joined, so setting the source is checked too.
        test::watchModel(&rows);
        test::watchModel(&shown);
        shown.setSourceModel(&rows);
        for (int n : kSizes) {
            rows.setReservations(bookings(n), QStringLiteral("EUR"));
            shown.setStatus(QStringLiteral("CHECKED_IN"));
            // Every fourth booking is CHECKED_IN, starting with b1, so n bookings hold (n + 2) / 4
            // of them in whole numbers: 3 give 1, 7 give 2, 1 gives 0.
            QCOMPARE(shown.rowCount(), (n + 2) / 4);
            // The rows change while the filter still holds. For n = 1 the added booking b1 is
            // CHECKED_IN, so the filtered list itself has to grow. The empty status then lifts the
            // filter and all n + 1 rows show.
            rows.setReservations(bookings(n + 1), QStringLiteral("EUR"));
            shown.setStatus(QString());
            QCOMPARE(shown.rowCount(), n + 1);
        }
    }

    void reportCards_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("some") << 5;
    }
    void reportCards()
    {
        QFETCH(int, count);
        // This model takes its cards in the constructor, so the tester can only look at it already
        // filled or already empty.
        ReportCardModel model(cards(count), Glyph::login, ui::ColorRole::success);
        test::watchModel(&model);
        QCOMPARE(model.rowCount(), count);
    }
};

QTEST_MAIN(TestHotelModels)

#include "tst_hotel_models.moc"
