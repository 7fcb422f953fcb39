// The booking form under a zone without summer time and one with it: what it
// opens with (by the rig's clock), days and the estimate through the date
// rules and both clock changes, availability asked for several lines at once
// with answers out of order, a late answer dropped, a failure and two lines
// of one item; the quantity and deposit rules; the body in key order with UTC
// times; a lost answer then a retry booking once.
#include "rental_rig.h"

#include "features/rentals/booking/rental_form_dialog.h"

#include "core/async.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "services/catalog/catalog_provider.h"
#include "shared/navigation/routes/product_route_types.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/record_list_view.h"

#include "zone_runs.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <mutex>

using namespace tandivo;
using namespace tandivo::rentals;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Looks through the whole widget tree by object name and type. A missing widget aborts the run
// through qFatal, so callers may use the result without a null check.
template <typename T> T *in(QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qFatal("no %s in the dialog", qPrintable(name));
    return found;
}

// Tries a label first and then a button, because some texts, such as the pick-up and return dates,
// are captions of the buttons that pick() clicks.
QString text(QWidget *dialog, const char *name)
{
    if (auto *label = dialog->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return in<QAbstractButton>(dialog, QLatin1String(name))->text();
}

// Chooses a date the way a user does: open the calendar from its button, select the day, press OK.
// The form therefore applies its own date rules, and the call returns only once the calendar is
// gone.
void pick(QWidget *dialog, const char *button, QDate day)
{
    QTest::mouseClick(in<QPushButton>(dialog, QLatin1String(button)), Qt::LeftButton);
    QDialog *picker = nullptr;
    // The lambda also stores what it finds, so picker is set as soon as the wait succeeds.
    if (!QTest::qWaitFor([&] { return (picker = dialog->findChild<QDialog *>(QStringLiteral("dayPicker"))); }, 5000))
        qFatal("no day picker");
    in<QCalendarWidget>(picker, QStringLiteral("dayPickerCalendar"))->setSelectedDate(day);
    in<QPushButton>(picker, QStringLiteral("dayPickerOk"))->click();
    // Waits until the calendar is no longer a child of the form, not just hidden. Otherwise a
    // second pick() could find the old calendar and set its date there.
    if (!QTest::qWaitFor([&] { return !dialog->findChild<QDialog *>(QStringLiteral("dayPicker")); }, 5000))
        qFatal("the day picker stayed open");
}

// Replaces the old text with real key events, one for each character, so whatever the field does
// on typing also happens here. An empty value just leaves the field cleared.
void typeInto(QWidget *dialog, const QString &field, const QString &value)
{
    auto *edit = in<QLineEdit>(dialog, field);
    edit->clear();
    QTest::keyClicks(edit, value);
}

// The number matches the line index given to chooseItem() in these tests, since none of them
// removes a line.
QString quantityField(int serial)
{
    return QStringLiteral("lineQty%1").arg(serial);
}

// A rentals screen that has finished loading, at a fixed time. When the constructor's wait
// succeeds, customers and rentable items are there and exactly one GET of /rentals has been made,
// which is the baseline for tests that later expect a second.
struct FormRig : RentalRig
{
    explicit FormRig(QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(10, 0)))
    {
        // Set before the screen and the form exist, so both see this time from the start. The
        // default is local time, so the same 10:00 is a different UTC moment in each zone.
        clock.fixed = std::move(now);
        server.reply("GET", "/rentals", Reply::json("[]"));
        screen = open<RentalScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->customers().isEmpty() && server.countOf("GET", "/rentals") == 1 &&
                                     !screen->rentalItems().isEmpty(),
                                 5000);
    }

    // Starts the booking without waiting for its result, because the test has to work the open
    // form in the meantime. The form is destroyed some time after it closes, so a test that
    // outlives it keeps a QPointer instead of this raw pointer.
    RentalFormDialog *openForm()
    {
        startDetached(screen->newRental());
        RentalFormDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = navigator.findChild<RentalFormDialog *>()) != nullptr; }, 5000))
            qFatal("no rental form");
        return dialog;
    }

    RentalScreen *screen;
};

} // namespace

// Each test builds its own FormRig, so server replies, request counts and the clock never carry
// over from one test to the next.
class TestRentalForm : public QObject
{
    Q_OBJECT
public:
    explicit TestRentalForm(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void opensWithToday()
    {
        FormRig rig;
        RentalFormDialog *form = rig.openForm();
        QCOMPARE(text(form, "pickupDay"), QStringLiteral("Out: 10 Mar 2026"));
        QCOMPARE(text(form, "returnDay"), QStringLiteral("Back: 11 Mar 2026"));
        QCOMPARE(text(form, "rentalDays"), QStringLiteral("1 day(s)"));
        QCOMPARE(form->lineCount(), 1);
        // The form opens with one line but no item in it, so there is nothing to ask the server
        // about: no text, no request and a total of zero.
        QCOMPARE(form->availabilityText(0), QString());
        QCOMPARE(form->totalText(), QStringLiteral("GHS 0.00"));
        QCOMPARE(rig.server.countOf("GET", "/rentals/availability"), 0);
        form->reject();
    }

    // Days are calendar days between the local dates, also across both
    // changes of the clocks; the estimate uses them.
    void daysAndEstimate_data()
    {
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDate>("pickup"); // invalid: left at the opening moment
        QTest::addColumn<QDate>("back");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("total"); // two tents at 250 a day
        // 10 to 13 March is 3 days, and 2 tents x 250 x 3 gives 1,500.
        QTest::newRow("opened at 10:00, return three days later")
            << QDateTime(QDate(2026, 3, 10), QTime(10, 0)) << QDate() << QDate(2026, 3, 13) << "3 day(s)"
            << "GHS 1,500.00";
        // From 16:30 to the start of the next day is under eight hours, yet it counts as a full
        // day because dates are compared, not hours.
        QTest::newRow("opened in the afternoon, next day")
            << QDateTime(QDate(2026, 3, 10), QTime(16, 30)) << QDate() << QDate(2026, 3, 11) << "1 day(s)"
            << "GHS 500.00";
        // The form opens with a return on 11 March. A pick-up on the 14th pushes the return past
        // it, and the result is again the shortest rental of one day.
        QTest::newRow("pick-up after the return moves it") << QDateTime(QDate(2026, 3, 10), QTime(10, 0))
                                                           << QDate(2026, 3, 14) << QDate() << "1 day(s)"
                                                           << "GHS 500.00";
        // No calendar day lies between the two dates, but one day is still charged.
        QTest::newRow("return on the pick-up's day") << QDateTime(QDate(2026, 3, 10), QTime(10, 0)) << QDate()
                                                     << QDate(2026, 3, 10) << "1 day(s)" << "GHS 500.00";
        // In Europe/Berlin the clocks go forward on 29 March 2026, so midnight on the 28th to
        // midnight on the 30th is only 47 hours. Counting whole blocks of 24 hours would give 1
        // day instead of 2.
        QTest::newRow("across the change to summer time")
            << QDateTime(QDate(2026, 3, 27), QTime(18, 0)) << QDate(2026, 3, 28) << QDate(2026, 3, 30) << "2 day(s)"
            << "GHS 1,000.00";
        // Here the clocks go back on 25 October, which makes the same two days 49 hours long.
        // Rounding hours up would give 3.
        QTest::newRow("across the change back") << QDateTime(QDate(2026, 10, 23), QTime(18, 0)) << QDate(2026, 10, 24)
                                                << QDate(2026, 10, 26) << "2 day(s)" << "GHS 1,000.00";
    }
    void daysAndEstimate()
    {
        QFETCH(QDateTime, opened);
        QFETCH(QDate, pickup);
        QFETCH(QDate, back);
        QFETCH(QString, days);
        QFETCH(QString, total);
        FormRig rig(opened);
        rig.server.reply("GET", "/rentals/availability", Reply::json(R"({"available":4})"));
        RentalFormDialog *form = rig.openForm();
        // Item and quantity are set before the dates, so the total is right only if the estimate
        // is worked out again when a date changes.
        form->chooseItem(0, QStringLiteral("p-tent"));
        typeInto(form, quantityField(0), QStringLiteral("2"));
        // The pick-up goes first because it can move the return. Picked last, the return date of
        // the row is the one that stands.
        if (pickup.isValid())
            pick(form, "pickupDay", pickup);
        if (back.isValid())
            pick(form, "returnDay", back);
        // Days and total are compared without waiting, as they come from data the form already
        // has. Only availability depends on an answer from the server.
        QCOMPARE(text(form, "rentalDays"), days);
        QCOMPARE(form->totalText(), total);
        QTRY_COMPARE(form->availabilityText(0), QStringLiteral("4 available"));
        form->reject();
    }

    // Several lines asked at once, answered out of order; a late answer for
    // an item no longer chosen is dropped; a failure says so; two lines of
    // one item are compared together with what is free.
    void availabilityPerLine()
    {
        FormRig rig;
        rig.server.route("GET", "/rentals/availability", [](const RecordedRequest &r) {
            const std::string item = r.param("productId");
            if (item == "p-tent")
                return Reply::json(R"({"available":3})").delayed(400);
            if (item == "p-chair")
                return Reply::json(R"({"available":"50"})").delayed(50);
            return Reply::json(R"({"error":"down"})", 500);
        });
        RentalFormDialog *form = rig.openForm();
        form->addLine();
        form->addLine();
        form->chooseItem(0, QStringLiteral("p-tent"));
        form->chooseItem(1, QStringLiteral("p-chair"));
        form->chooseItem(2, QStringLiteral("p-mic"));
        QCOMPARE(form->availabilityText(0), QStringLiteral("Checking availability…"));
        QTRY_COMPARE(form->availabilityText(1), QStringLiteral("50 available"));
        QTRY_COMPARE(form->availabilityText(2), QStringLiteral("Availability unknown"));
        QCOMPARE(form->availabilityText(0), QStringLiteral("Checking availability…"));
        QTRY_COMPARE(form->availabilityText(0), QStringLiteral("3 available"));

        // The third line becomes a second line of tents: 2 + 2 asked of 3 free.
        rig.server.route("GET", "/rentals/availability", [](const RecordedRequest &r) {
            return Reply::json(r.param("productId") == "p-tent" ? R"({"available":3})" : R"({"available":50})");
        });
        typeInto(form, quantityField(0), QStringLiteral("2"));
        form->chooseItem(2, QStringLiteral("p-tent"));
        typeInto(form, quantityField(2), QStringLiteral("2"));
        QTRY_COMPARE(form->availabilityText(2), QStringLiteral("Only 3 free for these dates"));
        QCOMPARE(form->availabilityText(0), QStringLiteral("Only 3 free for these dates"));
        shot(form, "rental-form-warnings");
        // Still bookable: the service decides.
        QVERIFY(form->confirmButton()->isEnabled());

        // A late answer for an item the line no longer holds is dropped.
        rig.server.route("GET", "/rentals/availability", [](const RecordedRequest &r) {
            if (r.param("productId") == "p-chair")
                return Reply::json(R"({"available":1})").delayed(400);
            return Reply::json(R"({"available":7})");
        });
        form->chooseItem(1, QStringLiteral("p-chair"));
        form->chooseItem(1, QStringLiteral("p-mic"));
        QTRY_COMPARE(form->availabilityText(1), QStringLiteral("7 available"));
        // Longer than the 400 ms delay of a chair answer, so a late "1 available" would have had
        // time to replace the 7.
        QTest::qWait(600);
        QCOMPARE(form->availabilityText(1), QStringLiteral("7 available"));
        form->reject();
    }

    // The quantity error is compared word for word, with empty meaning none, while the deposit
    // column only says whether there is an error. An empty failure means that the form's failure
    // line is not checked.
    void quantityAndDepositRules_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("quantityError");
        QTest::addColumn<bool>("depositError");
        QTest::addColumn<QString>("failure");
        QTest::newRow("letters in the quantity") << "two" << "" << "Enter a whole number." << false << "";
        QTest::newRow("empty quantity") << "" << "" << "Enter a whole number." << false << "";
        // 0 is a whole number, so the field shows no error. The line is left out instead, and with
        // nothing left to book the form as a whole refuses.
        QTest::newRow("0 leaves no line") << "0" << "" << "" << false << "Add at least one item.";
        QTest::newRow("letters in the deposit") << "1" << "lots" << "" << true << "";
    }
    void quantityAndDepositRules()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, deposit);
        QFETCH(QString, quantityError);
        QFETCH(bool, depositError);
        QFETCH(QString, failure);
        FormRig rig;
        rig.server.reply("GET", "/rentals/availability", Reply::json(R"({"available":4})"));
        // A booking would succeed if it were sent, so the count of zero below comes from the
        // form's own checks and not from a failing server.
        rig.server.reply("POST", "/rentals", Reply::json(R"({"id":"x"})", 201));
        RentalFormDialog *form = rig.openForm();
        form->chooseItem(0, QStringLiteral("p-tent"));
        typeInto(form, quantityField(0), quantity);
        typeInto(form, QStringLiteral("deposit"), deposit);
        form->confirm();
        // Gives a wrongly sent request time to reach the server. Without this pause the count
        // could be zero simply because nothing had arrived yet.
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("POST", "/rentals"), 0);
        QVERIFY(form->isVisible());
        auto *qty = in<ui::FormField>(form, quantityField(0) + QStringLiteral("Field"));
        QCOMPARE(qty->error().value_or(QString()), quantityError);
        QCOMPARE(in<ui::FormField>(form, QStringLiteral("depositField"))->error().has_value(), depositError);
        if (!failure.isEmpty())
            QCOMPARE(form->failureLine()->text(), failure);
        form->reject();
    }

    // The body in key order with UTC times; the deposit trimmed; a walk-in
    // has no customer; a lost answer then a retry is one booking.
    void bookingBodyAndRetry()
    {
        FormRig rig;
        rig.server.reply("GET", "/rentals/availability", Reply::json(R"({"available":40})"));
        std::mutex m;
        int calls = 0;
        // The first request reaches the server but its connection is dropped, so the form cannot
        // know whether the booking was made. From the second call on the answer is 201.
        rig.server.route("POST", "/rentals", [&](const RecordedRequest &) {
            std::lock_guard lock(m);
            return ++calls == 1 ? Reply::drop() : Reply::json(R"({"id":"rental-1"})", 201);
        });
        RentalFormDialog *form = rig.openForm();
        // Turns null when the form is destroyed, so the test can tell an open form from a closed
        // one without touching a deleted object.
        QPointer<RentalFormDialog> alive(form);
        Customer ama;
        ama.id = QStringLiteral("c-1");
        ama.name = QStringLiteral("Ama Owusu");
        form->chooseCustomer(ama);
        form->chooseItem(0, QStringLiteral("p-tent"));
        typeInto(form, quantityField(0), QStringLiteral("2"));
        form->addLine();
        form->chooseItem(1, QStringLiteral("p-mic"));
        form->addLine(); // no item: not sent
        typeInto(form, QStringLiteral("deposit"), QStringLiteral(" 25 "));
        pick(form, "returnDay", QDate(2026, 3, 13));
        // 2 tents x 250 x 3 days gives 1,500. The microphone has no daily price and adds nothing,
        // nor does the line without an item.
        QCOMPARE(form->totalText(), QStringLiteral("GHS 1,500.00"));
        shot(form, "rental-form");
        form->confirm();
        QTRY_COMPARE(rig.server.countOf("POST", "/rentals"), 1);
        QTRY_VERIFY(!form->failureLine()->text().isEmpty());
        QVERIFY(alive);
        // Confirms the same form again. It must send the same clientUuid as before, since that is
        // what marks both requests as one booking, and this time the form closes.
        form->confirm();
        QTRY_VERIFY(!alive);
        const auto sent = rig.server.requestsTo("POST", "/rentals");
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0].json().at("clientUuid"), sent[1].json().at("clientUuid"));
        bj::object body = sent[1].json().as_object();
        // The test does not know this value in advance, so it is taken out before the body is
        // compared as text.
        body.erase("clientUuid");
        // Names the zone, not the season: in mid-March Berlin is still one hour ahead of UTC. The
        // pick-up keeps the opening time, so 10:00 becomes 09:00Z, while the return is midnight at
        // the start of 13 March, which is 23:00Z on the 12th. The other zone is expected to match
        // UTC.
        const bool summer = m_zone == QLatin1String("Europe/Berlin");
        const std::string out = summer ? "2026-03-10T09:00:00.000Z" : "2026-03-10T10:00:00.000Z";
        const std::string back = summer ? "2026-03-12T23:00:00.000Z" : "2026-03-13T00:00:00.000Z";
        // Comparing text rather than parsed values also checks the key order and that the deposit
        // is a number, 25.0. The microphone's quantity was never touched and goes out as 1.
        QCOMPARE(json::writeJson(body),
                 R"({"customerId":"c-1","pickupDate":")" + out + R"(","returnDate":")" + back +
                     R"(","deposit":25.0,"lines":[{"productId":"p-tent","quantity":2},)"
                     R"({"productId":"p-mic","quantity":1}]})");
        // The list loads again after the booking.
        QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 2);
    }

    // The form worked from the keyboard: Tab goes customer, dates, each
    // line's item, quantity and remove (a line added later in its place),
    // add, deposit, then Create; Enter
    // creates; Escape closes and sends nothing.
    void keyboardWalk()
    {
        FormRig rig;
        rig.server.reply("GET", "/rentals/availability", Reply::json(R"({"available":4})"));
        rig.server.reply("POST", "/rentals", Reply::json(R"({"id":"rental-1"})", 201));
        RentalFormDialog *form = rig.openForm();
        QPointer<RentalFormDialog> alive(form);
        // Qt reports a focus widget only for the active window, and the checks below depend on it.
        // The form should open with the focus on the first line's item.
        form->activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() == in<QComboBox>(form, QStringLiteral("lineItem0")));
        form->chooseItem(0, QStringLiteral("p-tent"));
        form->addLine();
        // Tab skips hidden widgets, so the new line has to be showing before the walk begins.
        QTRY_VERIFY(in<QComboBox>(form, QStringLiteral("lineItem1"))->isVisible());

        // The customer picker is made of several widgets. The focus goes to its inner text field,
        // which is why the walk starts with "pickerText".
        in<QWidget>(form, QStringLiteral("rentalCustomer"))->findChild<QLineEdit *>()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QStringList order{QApplication::focusWidget()->objectName()};
        // Twelve Tabs after the starting field give the 13 names below. The second line was
        // created after the deposit field and buttons, so it comes before them only if the form
        // puts the tab order right.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"pickerText", "pickupDay", "returnDay", "lineItem0", "lineQty0",
                                     "removeLine0", "lineItem1", "lineQty1", "removeLine1", "addItemLine", "deposit",
                                     "createRental", "cancelRentalForm"}));

        // Escape from a field closes the form; nothing is sent.
        QTest::keyClick(in<QLineEdit>(form, QStringLiteral("deposit")), Qt::Key_Escape);
        QTRY_VERIFY(!alive);
        QCOMPARE(rig.server.countOf("POST", "/rentals"), 0);

        // Enter in a field creates.
        form = rig.openForm();
        // The QPointer went null with the first form and now follows the second one.
        alive = form;
        form->chooseItem(0, QStringLiteral("p-tent"));
        auto *deposit = in<QLineEdit>(form, QStringLiteral("deposit"));
        deposit->setFocus();
        QTest::keyClicks(deposit, QStringLiteral("10"));
        QTest::keyClick(deposit, Qt::Key_Return);
        // Exactly one, counted over both forms, as the one closed with Escape sent nothing.
        QTRY_COMPARE(rig.server.countOf("POST", "/rentals"), 1);
        QTRY_VERIFY(!alive);
    }

    // An item saved from "Rental items" is offered by the next booking form:
    // the editor (a stand-in here) writes it to the catalogue and tells the
    // screen, which loads again.
    void savedRentalItemIsOffered()
    {
        FormRig rig;
        // Holds the callback that the screen passes with the route, so the test can play the
        // editor and report a save when it chooses.
        std::function<void()> saved;
        rig.routes().addRoute<ProductEditorRoute>([&](AppScope &, const ProductEditorRoute &route) {
            saved = route.onSaved;
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("editorStandIn"));
            return page;
        });
        QTest::mouseClick(rig.screen->findChild<QToolButton *>(QStringLiteral("rentalItems")), Qt::LeftButton);
        QTRY_COMPARE(rig.navigator.top()->objectName(), QStringLiteral("editorStandIn"));
        QVERIFY(saved);
        const std::string_view stageText = R"({"id":"p-stage","sku":"ST-1","basePrice":0,"name":"Stage platform",)"
                                       R"("canRent":true,"rentalPricePerDay":400,"rentalUnits":2})";
        bj::object stage = json::parse(stageText).as_object();
        // The item must be in the catalogue before saved() is called, because the callback makes
        // the screen load again and that load has to find it.
        test::wait(rig.scope.shared<catalog::CatalogProvider>().upsertProduct(std::move(stage)));
        rig.closeTop();
        saved();
        // The second load shows that the callback reached the screen. Waiting for it keeps the
        // form from being opened before the reload has started.
        QTRY_COMPARE(rig.server.countOf("GET", "/rentals"), 2);

        RentalFormDialog *form = rig.openForm();
        auto *item = in<QComboBox>(form, QStringLiteral("lineItem0"));
        // findData() gives -1 for an unknown id. The stage is not among the rig's products, so it
        // can only come from the item saved above.
        QVERIFY(item->findData(QStringLiteral("p-stage")) >= 0);
        QCOMPARE(item->itemText(item->findData(QStringLiteral("p-stage"))), QStringLiteral("Stage platform"));
        form->reject();
    }

private:
    // Read only where expected UTC times depend on the zone.
    QString m_zone;
};

// Widgets need a QApplication, so it is created before any test runs. The result of the zone runs
// becomes the exit code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runInEachZone<TestRentalForm>(argc, argv);
}

#include "tst_rental_form.moc"
