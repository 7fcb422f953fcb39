// The booking dialog with an injected clock, under a zone without and one
// with summer time: what it opens with, the date rules through the day
// picker with the nights and total they give, availability (its colours, the
// latest of two answers), the body it sends (keys in order, UTC times, the
// client UUID), what blocks "Book", a refusal keeping everything typed, a
// lost answer then a retry booking once, and the hint when no room types
// are set up.
#include "features/hotel/reservations/booking_dialog.h"

#include "core/json_writer.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_frame.h"

#include "confirm_answer.h"
#include "hotel_rig.h"
#include "zone_runs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>


using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

namespace {

QDateTime at(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

struct BookingRig : HotelRig
{
    explicit BookingRig(QDateTime now = at(2026, 3, 10, 15, 0))
    {
        clock.fixed = std::move(now);
        screen = openDesk();
    }

    BookingDialog *openDialog()
    {
        QTest::mouseClick(child<QToolButton>("newBooking"), Qt::LeftButton);
        BookingDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = maybeChild<BookingDialog>("bookingDialog")); }, 5000))
            qFatal("no booking dialog");
        return dialog;
    }

    HotelScreen *screen;
};

template <typename T> T *in(QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s in the dialog", name);
    return found;
}

QString text(QWidget *dialog, const char *name)
{
    if (auto *label = dialog->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return in<QAbstractButton>(dialog, name)->text();
}

// Picks `day` in the day picker that the button opens.
void pick(QWidget *dialog, const char *button, QDate day)
{
    QTest::mouseClick(in<QPushButton>(dialog, button), Qt::LeftButton);
    QDialog *picker = nullptr;
    if (!QTest::qWaitFor([&] { return (picker = dialog->findChild<QDialog *>(QStringLiteral("dayPicker"))); },
                         5000))
        qFatal("no day picker");
    in<QCalendarWidget>(picker, "dayPickerCalendar")->setSelectedDate(day);
    in<QPushButton>(picker, "dayPickerOk")->click();
    if (!QTest::qWaitFor([&] { return !dialog->findChild<QDialog *>(QStringLiteral("dayPicker")); }, 5000))
        qFatal("the day picker stayed open");
}

void type(QWidget *dialog, const char *field, const QString &value)
{
    auto *edit = in<QLineEdit>(dialog, field);
    edit->clear();
    QTest::keyClicks(edit, value);
}

} // namespace

class TestBookingDialog : public QObject
{
    Q_OBJECT
public:
    explicit TestBookingDialog(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // The first type and its rate, one guest, walk-in, now to the same time
    // tomorrow: one night; availability asked for exactly that.
    void opening()
    {
        BookingRig rig;
        BookingDialog *d = rig.openDialog();
        QCOMPARE(in<QComboBox>(d, "roomType")->currentText(), QStringLiteral("Standard — EUR 350.00/night"));
        QCOMPARE(in<QComboBox>(d, "roomType")->count(), 2);
        QCOMPARE(in<QLineEdit>(d, "rate")->text(), QStringLiteral("350.00"));
        QCOMPARE(in<QComboBox>(d, "guests")->currentText(), QStringLiteral("1"));
        QCOMPARE(in<QComboBox>(d, "source")->currentText(), QStringLiteral("Walk-in"));
        QCOMPARE(text(d, "checkInDay"), QStringLiteral("In: 10/3/2026"));
        QCOMPARE(text(d, "checkOutDay"), QStringLiteral("Out: 11/3/2026"));
        QCOMPARE(text(d, "nights"), QStringLiteral("1 night(s)"));
        QCOMPARE(text(d, "bookingTotal"), QStringLiteral("Total: EUR 350.00"));
        QCOMPARE(d->focusWidget(), in<QLineEdit>(d, "guestName"));
        QTRY_COMPARE(d->availabilityText(), QStringLiteral("2 of 5 free"));
        const RecordedRequest ask = rig.server.requestsTo("GET", "/hotel/availability").back();
        const bool summerZone = m_zone == QLatin1String("Europe/Berlin");
        QCOMPARE(ask.param("roomTypeId"), std::string("rt-std"));
        QCOMPARE(ask.param("checkIn"), summerZone ? "2026-03-10T14:00:00.000Z" : "2026-03-10T15:00:00.000Z");
        QCOMPARE(ask.param("checkOut"), summerZone ? "2026-03-11T14:00:00.000Z" : "2026-03-11T15:00:00.000Z");
    }

    // Days picked in the dialog, the nights they give (calendar days) and the
    // total quoted; a stay across the change to summer time is two nights.
    void dates_data()
    {
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDate>("in");
        QTest::addColumn<QDate>("out");
        QTest::addColumn<QString>("inText");
        QTest::addColumn<QString>("outText");
        QTest::addColumn<QString>("nights");
        QTest::addColumn<QString>("total");
        const QDateTime tuesday = at(2026, 3, 10, 15, 0);
        QTest::newRow("out two days on") << tuesday << QDate() << QDate(2026, 3, 12) << "In: 10/3/2026"
                                         << "Out: 12/3/2026" << "2 night(s)" << "Total: EUR 700.00";
        QTest::newRow("in moved past out") << tuesday << QDate(2026, 3, 12) << QDate() << "In: 12/3/2026"
                                           << "Out: 13/3/2026" << "1 night(s)" << "Total: EUR 350.00";
        QTest::newRow("out on the in day") << tuesday << QDate() << QDate(2026, 3, 10) << "In: 10/3/2026"
                                           << "Out: 11/3/2026" << "1 night(s)" << "Total: EUR 350.00";
        QTest::newRow("in and out") << tuesday << QDate(2026, 3, 20) << QDate(2026, 3, 25) << "In: 20/3/2026"
                                    << "Out: 25/3/2026" << "5 night(s)" << "Total: EUR 1750.00";
        QTest::newRow("across the change to summer time")
            << at(2026, 3, 28, 15, 0) << QDate() << QDate(2026, 3, 30) << "In: 28/3/2026"
            << "Out: 30/3/2026" << "2 night(s)" << "Total: EUR 700.00";
        QTest::newRow("opened late the night before the change")
            << at(2026, 3, 28, 23, 30) << QDate() << QDate() << "In: 28/3/2026" << "Out: 29/3/2026"
            << "1 night(s)" << "Total: EUR 350.00";
    }
    void dates()
    {
        QFETCH(QDateTime, opened);
        QFETCH(QDate, in);
        QFETCH(QDate, out);
        QFETCH(QString, inText);
        QFETCH(QString, outText);
        QFETCH(QString, nights);
        QFETCH(QString, total);
        BookingRig rig(opened);
        BookingDialog *d = rig.openDialog();
        if (in.isValid())
            pick(d, "checkInDay", in);
        if (out.isValid())
            pick(d, "checkOutDay", out);
        QCOMPARE(text(d, "checkInDay"), inText);
        QCOMPARE(text(d, "checkOutDay"), outText);
        QCOMPARE(text(d, "nights"), nights);
        QCOMPARE(text(d, "bookingTotal"), total);
        // Each pick asks again, for the stay as it now reads.
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/availability"), 1 + in.isValid() + out.isValid());
    }

    // Of two questions in flight, the later one's answer shows, whichever
    // comes last; none free reads in red, and "Book" stays enabled.
    void availability()
    {
        BookingRig rig;
        // The first type's answer is slow, the second's quick: decided by the
        // question, not by the order in which the server's threads take them.
        rig.desk.setAvailability([](const RecordedRequest &r) {
            return r.param("roomTypeId") == "rt-dlx" ? Reply::json(R"({"available":3,"total":4})")
                                                     : Reply::json(R"({"available":0,"total":5})").delayed(700);
        });
        BookingDialog *d = rig.openDialog();
        auto *types = in<QComboBox>(d, "roomType");
        types->setCurrentIndex(1);
        Q_EMIT types->activated(1);
        QTRY_COMPARE(d->availabilityText(), QStringLiteral("3 of 4 free"));
        QTest::qWait(900); // the first answer came meanwhile, and was dropped
        QCOMPARE(d->availabilityText(), QStringLiteral("3 of 4 free"));
        QCOMPARE(in<QLabel>(d, "availability")->property("textRole").toString(), QStringLiteral("success"));
        // The type's rate replaced what was typed.
        QCOMPARE(in<QLineEdit>(d, "rate")->text(), QStringLiteral("550.00"));

        types->setCurrentIndex(0);
        Q_EMIT types->activated(0);
        QTRY_COMPARE(d->availabilityText(), QStringLiteral("0 of 5 free"));
        QCOMPARE(in<QLabel>(d, "availability")->property("textRole").toString(), QStringLiteral("error"));
        QVERIFY(in<QPushButton>(d, "book")->isEnabled());

        // A failed question shows nothing and says nothing.
        rig.desk.setAvailability([](const RecordedRequest &) { return Reply::json(R"({"error":"x"})", 500); });
        pick(d, "checkOutDay", QDate(2026, 3, 12));
        QTRY_COMPARE(d->availabilityText(), QString());
        QCOMPARE(d->failureLine()->isVisible(), false);
    }

    // The body in the service's order, times in UTC, the amounts as numbers
    // and the client UUID last; the dialog closes and the desk loads again.
    void body()
    {
        BookingRig rig;
        BookingDialog *d = rig.openDialog();
        type(d, "guestName", QStringLiteral("  Ama Owusu "));
        in<QComboBox>(d, "guests")->setCurrentIndex(1);
        in<QComboBox>(d, "source")->setCurrentIndex(1);
        pick(d, "checkOutDay", QDate(2026, 3, 12));
        type(d, "deposit", QStringLiteral("100"));
        type(d, "paidNow", QStringLiteral("200"));
        const int loads = rig.server.countOf("GET", "/hotel/frontdesk");
        QTest::mouseClick(in<QPushButton>(d, "book"), Qt::LeftButton);
        QTRY_COMPARE(rig.desk.bookings().size(), size_t(1));
        QTRY_VERIFY(!rig.maybeChild<BookingDialog>("bookingDialog"));
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/frontdesk"), loads + 1);

        boost::json::object sent = rig.desk.bookingBodies().at(0);
        const std::string uuid(sent.at("clientUuid").as_string());
        QCOMPARE(uuid.size(), size_t(36));
        sent.erase("clientUuid");
        const bool summerZone = m_zone == QLatin1String("Europe/Berlin");
        QCOMPARE(json::writeJson(sent),
                 std::string(R"({"guestName":"Ama Owusu","guestPhone":null,"guests":2,"roomTypeId":"rt-std",)") +
                     (summerZone ? R"("checkIn":"2026-03-10T14:00:00.000Z","checkOut":"2026-03-11T23:00:00.000Z",)"
                                 : R"("checkIn":"2026-03-10T15:00:00.000Z","checkOut":"2026-03-12T00:00:00.000Z",)") +
                     R"("rate":350.0,"deposit":100.0,"amountPaid":200.0,"source":"PHONE"})");
    }

    // What cannot be booked says so under its field and sends nothing.
    void blocked_data()
    {
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("total");
        QTest::newRow("no guest name") << "   " << "350" << "" << "" << "guestNameError"
                                       << "Enter the guest name." << "Total: EUR 350.00";
        QTest::newRow("rate that does not read") << "Ama" << "35o" << "" << "" << "rateError" << "" << "Total: —";
        QTest::newRow("no rate") << "Ama" << "" << "" << "" << "rateError" << "Enter the nightly rate."
                                 << "Total: —";
        QTest::newRow("negative deposit") << "Ama" << "350" << "-5" << "" << "depositError" << ""
                                          << "Total: EUR 350.00";
        QTest::newRow("paid above the total") << "Ama" << "350" << "" << "350.01" << "paidNowError"
                                              << "More than the total of EUR 350.00." << "Total: EUR 350.00";
        QTest::newRow("deposit and payment above the total")
            << "Ama" << "350" << "200" << "200" << "paidNowError"
            << "The deposit and the payment come to more than the total of EUR 350.00." << "Total: EUR 350.00";
    }
    void blocked()
    {
        QFETCH(QString, guest);
        QFETCH(QString, rate);
        QFETCH(QString, deposit);
        QFETCH(QString, paid);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, total);
        BookingRig rig;
        BookingDialog *d = rig.openDialog();
        type(d, "guestName", guest);
        type(d, "rate", rate);
        type(d, "deposit", deposit);
        type(d, "paidNow", paid);
        QCOMPARE(text(d, "bookingTotal"), total);
        QTest::mouseClick(in<QPushButton>(d, "book"), Qt::LeftButton);
        auto *error = in<QLabel>(d, field.toLatin1().constData());
        QTRY_VERIFY(error->isVisible());
        if (!message.isEmpty())
            QCOMPARE(error->text(), message);
        QVERIFY(!error->text().isEmpty());
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("POST", "/hotel/reservations"), 0);
        QVERIFY(d->isVisible());
    }

    // A refusal keeps the dialog with everything typed and says why; a lost
    // answer, then "Book" again: the same client UUID, one booking.
    void failedSaveKeepsEverything()
    {
        BookingRig rig;
        BookingDialog *d = rig.openDialog();
        type(d, "guestName", QStringLiteral("Kofi"));
        type(d, "guestPhone", QStringLiteral("024 000 1111"));
        type(d, "paidNow", QStringLiteral("50"));
        rig.desk.refuseNext("POST", 409, "No room of that type is free for those dates.");
        auto *book = in<ui::BusyButton>(d, "book");
        QTest::mouseClick(book, Qt::LeftButton);
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("No room of that type is free for those dates."));
        QVERIFY(d->isVisible());
        QCOMPARE(in<QLineEdit>(d, "guestName")->text(), QStringLiteral("Kofi"));
        QCOMPARE(in<QLineEdit>(d, "guestPhone")->text(), QStringLiteral("024 000 1111"));
        QCOMPARE(in<QLineEdit>(d, "paidNow")->text(), QStringLiteral("50"));
        QTRY_VERIFY(book->isEnabled());

        rig.desk.dropNext("POST");
        QTest::mouseClick(book, Qt::LeftButton);
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("No connection to the server."));
        QTRY_VERIFY(book->isEnabled());
        QTest::mouseClick(book, Qt::LeftButton);
        QTRY_VERIFY(!rig.maybeChild<BookingDialog>("bookingDialog"));
        QCOMPARE(rig.desk.bookings().size(), size_t(1));
        const auto bodies = rig.desk.bookingBodies();
        QCOMPARE(bodies.size(), size_t(3));
        QCOMPARE(bodies[1].at("clientUuid"), bodies[2].at("clientUuid"));
    }

    // Without room types: a hint, whose buttons only close it.
    void noRoomTypes()
    {
        BookingRig rig;
        rig.desk.setRoomTypes("[]");
        QTest::mouseClick(rig.child<QToolButton>("refresh"), Qt::LeftButton);
        HotelRig::loaded(rig.screen);
        QTRY_VERIFY(rig.screen->data().roomTypes.isEmpty());
        QTest::mouseClick(rig.child<QToolButton>("newBooking"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QCOMPARE(openConfirm(&rig.navigator)->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                 QStringLiteral("Set up your rooms first"));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_VERIFY(!openConfirm(&rig.navigator));
        QVERIFY(!rig.maybeChild<BookingDialog>("bookingDialog"));
    }

private:
    QString m_zone;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runInEachZone<TestBookingDialog>(argc, argv);
}

#include "tst_booking_dialog.moc"
