// The cashier's shift at the till: the opening float asked for when no
// shift is open, the closing question when the till is left with one open
// (its three answers and the texts of a balanced, over, short or silent
// count), failures, and the shift page taken over when it closes.

#include "restaurant_rig.h"

#include "features/pos/shift/shift_count_dialog.h"
#include "features/pos/shift/till_shift.h"
#include "features/pos/till_bar.h"
#include "features/shifts/shifts_routes.h"
#include "shared/ui/busy_button.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::test;

namespace {

QDialog *shiftDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w);
            d && d->isVisible() && d->objectName() == QLatin1String("shiftDialog"))
            return d;
    }
    return nullptr;
}

QString titleOf(QDialog *d)
{
    return d->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
}

// Types the amount and presses the button of that name.
void answer(QDialog *d, const char *button, const QString &amount = {})
{
    auto *field = d->findChild<QLineEdit *>();
    QTest::keyClicks(field, amount);
    QTest::mouseClick(d->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace

class TestPosTillShift : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // No open shift: the opening question, the float read from what was
    // typed, "Shift started."
    void openingFloat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("openingFloat");
        QTest::newRow("empty is 0") << "" << 0.0;
        QTest::newRow("a number, trimmed") << " 150.5 " << 150.5;
        QTest::newRow("unreadable is 0") << "abc" << 0.0;
    }
    void openingFloat()
    {
        QFETCH(QString, typed);
        QFETCH(double, openingFloat);
        RestaurantRig rig(QStringLiteral("{}"));
        rig.desk.setOpenShift(std::nullopt);
        pos::PosScreen *till = rig.openRestaurant();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        QCOMPARE(titleOf(d), QStringLiteral("Start your till shift"));
        QCOMPARE(d->findChild<QLineEdit *>()->placeholderText(), QStringLiteral("0.00"));
        QCOMPARE(QApplication::focusWidget(), d->findChild<QLineEdit *>());
        answer(d, "startShift", typed);
        QTRY_COMPARE(rig.server.countOf("POST", "/shifts/open"), 1);
        const auto opening = rig.server.requestsTo("POST", "/shifts/open").at(0).json().as_object();
        QCOMPARE(opening.at("openingFloat").to_number<double>(), openingFloat);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Shift started."));
        QCOMPARE(till->shift()->shiftId().value_or(QString()), QStringLiteral("shift-1"));
    }

    // "Not now": no shift, and the till can be left at once.
    void notNowLeavesNoShift()
    {
        RestaurantRig rig(QStringLiteral("{}"));
        rig.desk.setOpenShift(std::nullopt);
        rig.navigator.push(new QWidget); // the page under the till
        pos::PosScreen *till = rig.openRestaurant();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        answer(d, "notNow");
        QTRY_VERIFY(!shiftDialog());
        QVERIFY(!till->shift()->shiftId());
        QCOMPARE(rig.server.countOf("POST", "/shifts/open"), 0);
        rig.navigator.pop();
        QTRY_VERIFY(rig.navigator.top() != till);
        QVERIFY(!shiftDialog());
    }

    // A failed read asks nothing and leaves the till free to go; a refused
    // opening says why and leaves no shift.
    void failures()
    {
        RestaurantRig rig(QStringLiteral("{}"));
        rig.server.reply("GET", "/shifts/current", Reply::json(R"({"error":"Down"})", 500));
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_VERIFY(rig.server.countOf("GET", "/shifts/current") == 1);
        QTest::qWait(100);
        QVERIFY(!shiftDialog());
        QVERIFY(!till->shift()->shiftId());

        RestaurantRig refused(QStringLiteral("{}"));
        refused.desk.setOpenShift(std::nullopt);
        refused.server.reply("POST", "/shifts/open",
                             Reply::json(R"({"error":"Shifts are off today."})", 409));
        pos::PosScreen *other = refused.openRestaurant();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        answer(d, "startShift", QStringLiteral("20"));
        QTRY_COMPARE(refused.snack(), QStringLiteral("Shifts are off today."));
        QVERIFY(!other->shift()->shiftId());
    }

    // Leaving the till with a shift open asks; "Close shift" sends the
    // count, the till is left, and the snack says how the drawer stood.
    void closingTexts_data()
    {
        QTest::addColumn<bool>("hasVariance");
        QTest::addColumn<double>("variance");
        QTest::addColumn<QString>("text");
        QTest::newRow("over") << true << 12.5 << "Shift closed — over by 12.50.";
        QTest::newRow("short") << true << -3.0 << "Shift closed — short by 3.00.";
        QTest::newRow("within half a cent") << true << 0.004 << "Shift closed — the till balances.";
        QTest::newRow("balanced") << true << 0.0 << "Shift closed — the till balances.";
        QTest::newRow("no variance in the answer") << false << 0.0 << "Shift closed — the till balances.";
    }
    void closingTexts()
    {
        QFETCH(bool, hasVariance);
        QFETCH(double, variance);
        QFETCH(QString, text);
        RestaurantRig rig(QStringLiteral("{}"));
        rig.desk.setOpenShift("a/b");
        rig.desk.setVariance(hasVariance ? std::optional<double>(variance) : std::nullopt);
        rig.navigator.push(new QWidget);
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_COMPARE(till->shift()->shiftId().value_or(QString()), QStringLiteral("a/b"));
        QVERIFY(!shiftDialog());
        QTest::keyClick(&rig.navigator, Qt::Key_Escape); // the back action
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        QCOMPARE(titleOf(d), QStringLiteral("Closing the till"));
        QCOMPARE(rig.navigator.top(), till);
        answer(d, "closeShift", QStringLiteral("150"));
        QTRY_COMPARE(rig.server.countOf("POST", "/shifts/a/b/close"), 1);
        const RecordedRequest close = rig.server.requestsTo("POST", "/shifts/a/b/close").at(0);
        QCOMPARE(QString::fromStdString(close.rawPath), QStringLiteral("/shifts/a%2Fb/close"));
        QCOMPARE(close.json().at("countedCash").to_number<double>(), 150.0);
        QTRY_VERIFY(rig.navigator.top() != till);
        QTRY_COMPARE(rig.snack(), text);
    }

    // "Keep selling" stays with the shift open; "Leave it open" leaves without a request.
    void keepSellingOrLeaveOpen()
    {
        RestaurantRig rig(QStringLiteral("{}"));
        rig.navigator.push(new QWidget);
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_VERIFY(till->shift()->shiftId());
        rig.navigator.pop();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        answer(d, "keepSelling");
        QTRY_VERIFY(!shiftDialog());
        QCOMPARE(rig.navigator.top(), till);
        QVERIFY(till->shift()->shiftId());
        QTest::qWait(50); // the question's end reaches the back action

        rig.navigator.pop();
        QTRY_VERIFY((d = shiftDialog()));
        answer(d, "leaveOpen");
        QTRY_VERIFY(rig.navigator.top() != till);
        QCOMPARE(rig.server.countOf("POST", "/shifts/shift-1/close"), 0);
        QVERIFY(rig.desk.openShift());
    }

    // A refused close: the reason shows, the till is left, the shift stays open.
    void refusedCloseLeavesAnyway()
    {
        RestaurantRig rig(QStringLiteral("{}"));
        rig.server.reply("POST", "/shifts/shift-1/close", Reply::json(R"({"error":"Count again."})", 422));
        rig.navigator.push(new QWidget);
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_VERIFY(till->shift()->shiftId());
        rig.navigator.pop();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        answer(d, "closeShift", QStringLiteral("10"));
        QTRY_VERIFY(rig.navigator.top() != till);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Count again."));
        QVERIFY(rig.desk.openShift());
    }

    // The shift page closes a shift; back on the till, a new float is asked for.
    void shiftPageClosingAShiftMakesTheTillAsk()
    {
        RestaurantRig rig(QStringLiteral("{}"));
        shifts::registerShiftsRoutes(rig.routes());
        rig.server.route("GET", "^/shifts/.+/movements$", [](const RecordedRequest &) { return Reply::json("[]"); });
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_VERIFY(till->shift()->shiftId());
        QTest::mouseClick(till->bar()->findChild<QToolButton *>(QStringLiteral("tillShift")), Qt::LeftButton);
        QTRY_COMPARE(rig.navigator.top()->objectName(), QStringLiteral("shiftScreen"));
        QPushButton *countAndClose = nullptr;
        QTRY_VERIFY((countAndClose = rig.navigator.top()->findChild<QPushButton *>(QStringLiteral("countAndClose"))) &&
                    countAndClose->isVisible());
        QTest::mouseClick(countAndClose, Qt::LeftButton);
        QLineEdit *counted = nullptr;
        QTRY_VERIFY((counted = rig.navigator.top()->findChild<QLineEdit *>(QStringLiteral("countedCash"))));
        QTest::keyClicks(counted, QStringLiteral("90"));
        QTest::mouseClick(rig.child<QPushButton>("closeShift"), Qt::LeftButton);
        QTRY_VERIFY(!rig.desk.openShift());
        QTRY_VERIFY(rig.maybeChild<QPushButton>("shiftClosedOk"));
        QTest::mouseClick(rig.child<QPushButton>("shiftClosedOk"), Qt::LeftButton);
        QTRY_COMPARE(rig.child<QStackedWidget>("shiftPages")->currentWidget()->objectName(),
                     QStringLiteral("noShift"));
        rig.navigator.pop();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = shiftDialog()));
        QCOMPARE(titleOf(d), QStringLiteral("Start your till shift"));
        QVERIFY(!till->shift()->shiftId());
    }

    // The till closes while the shift read hangs: nothing asked, nothing sent.
    void closedWhileShiftReadHangs()
    {
        RestaurantRig rig(QStringLiteral("{}"));
        rig.desk.setHanging("GET /shifts/current", true);
        rig.openRestaurant();
        QTRY_COMPARE(rig.server.countOf("GET", "/shifts/current"), 1);
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        // The read fails only after the page went, however slow the machine.
        rig.server.answerHung(Reply::json(R"({"error":"Try later"})", 503));
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.server.requests().size(), sent);
        QVERIFY(!shiftDialog());
    }
};

QTEST_MAIN(TestPosTillShift)
#include "tst_pos_till_shift.moc"
