// The till shift page driven as a cashier would, against the in-process
// stand-in: opening with a float, closing with the counted cash, failures
// that keep what was typed, and the page closed while its request hangs.
#include "features/shifts/shift_screen.h"

#include "shared/snack_bar.h"

#include "screen_rig.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

const std::string kOpen = R"({"id":"shift-1","openingFloat":100,"openedAt":"2026-12-15T08:00:00Z"})";

struct Rig : ScreenRig
{
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(const_cast<Navigator *>(&navigator));
        return bar ? bar->text() : QString();
    }
    QString page() const
    {
        auto *pages = child<QStackedWidget>("shiftPages");
        return pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    }
    double sentNumber(const char *path, const char *key) const
    {
        const auto sent = server.requestsTo("POST", path);
        return sent.empty() ? -1 : sent.back().json().as_object().at(key).to_number<double>();
    }
};

} // namespace

class TestShiftScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What is typed goes out as a number; unreadable text as 0. One press is one request.
    void openingSendsTheFloatOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent");
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("spaces") << "  40 " << 40.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("not a number") << "ten" << 0.0;
    }
    void openingSendsTheFloatOnce()
    {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json("null"));
        rig.server.reply("POST", "/shifts/open", Reply::json(kOpen).delayed(1000));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("noShift"));
        auto *amount = rig.child<QLineEdit>("openingFloat");
        QTRY_VERIFY(amount->hasFocus());
        QTest::keyClicks(amount, typed);
        QTest::keyClick(amount, Qt::Key_Return);
        QTest::mouseClick(rig.child<QPushButton>("startShift"), Qt::LeftButton);
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QCOMPARE(rig.server.countOf("POST", "/shifts/open"), 1);
        QCOMPARE(rig.sentNumber("/shifts/open", "openingFloat"), sent);
        QCOMPARE(rig.snack(), QStringLiteral("Shift started."));
        QVERIFY(rig.child<QWidget>("shiftOpenText")->property("text").toString().contains("100.00"));
    }

    void closingReportsTheVariance_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("over") << R"({"variance":12.5})"
                              << "Shift closed — over by 12.50.";
        QTest::newRow("short") << R"({"variance":-3})"
                               << "Shift closed — short by 3.00.";
        QTest::newRow("within half a cent") << R"({"variance":0.004})"
                                            << "Shift closed — the till balances.";
        QTest::newRow("no variance") << "{}"
                                     << "Shift closed — the till balances.";
    }
    void closingReportsTheVariance()
    {
        QFETCH(QString, answer);
        QFETCH(QString, snack);
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json(kOpen));
        rig.server.reply("POST", "/shifts/shift-1/close", Reply::json(answer.toStdString()));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QTest::keyClicks(rig.child<QLineEdit>("countedCash"), QStringLiteral("150"));
        QTest::mouseClick(rig.child<QPushButton>("closeShift"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), snack);
        QCOMPARE(rig.sentNumber("/shifts/shift-1/close", "countedCash"), 150.0);
        QCOMPARE(rig.page(), QStringLiteral("noShift"));
    }

    // A refusal says why in the red snack bar; the page, the typed amount and
    // the button stay for another try.
    void aFailedActionKeepsTheForm_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("open") << false;
        QTest::newRow("close") << true;
    }
    void aFailedActionKeepsTheForm()
    {
        QFETCH(bool, closing);
        Rig rig;
        rig.server.reply("GET", "/shifts/current", closing ? Reply::json(kOpen) : Reply::json("null"));
        const Reply refused = Reply::json(R"({"error":"Count again."})", 422);
        rig.server.reply("POST", "/shifts/open", refused);
        rig.server.reply("POST", "/shifts/shift-1/close", refused);
        rig.open<shifts::ShiftScreen>();
        const char *page = closing ? "shiftOpen" : "noShift";
        const char *field = closing ? "countedCash" : "openingFloat";
        const char *button = closing ? "closeShift" : "startShift";
        QTRY_COMPARE(rig.page(), QString::fromLatin1(page));
        QTest::keyClicks(rig.child<QLineEdit>(field), QStringLiteral("75.5"));
        QTest::mouseClick(rig.child<QPushButton>(button), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Count again."));
        QCOMPARE(rig.page(), QString::fromLatin1(page));
        QCOMPARE(rig.child<QLineEdit>(field)->text(), QStringLiteral("75.5"));
        QTRY_VERIFY(rig.child<QPushButton>(button)->isEnabled());
    }

    void aFailedReadOffersRetry()
    {
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json(R"({"error":"Down"})", 500));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftFailed"));
        rig.server.reply("GET", "/shifts/current", Reply::json(kOpen));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QCOMPARE(rig.server.countOf("GET", "/shifts/current"), 2);
    }

    // The page closes while its read or its opening hangs: nothing more is
    // sent or shown, and nothing breaks.
    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<bool>("opening");
        QTest::newRow("reading the shift") << false;
        QTest::newRow("opening a shift") << true;
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(bool, opening);
        Rig rig;
        rig.server.reply("GET", "/shifts/current", opening ? Reply::json("null") : Reply::hang());
        rig.server.reply("POST", "/shifts/open", Reply::hang());
        rig.open<shifts::ShiftScreen>();
        if (opening) {
            QTRY_COMPARE(rig.page(), QStringLiteral("noShift"));
            QTest::mouseClick(rig.child<QPushButton>("startShift"), Qt::LeftButton);
            QTRY_COMPARE(rig.server.countOf("POST", "/shifts/open"), 1);
        } else {
            QTRY_COMPARE(rig.server.countOf("GET", "/shifts/current"), 1);
        }
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        test::spin(200);
        QCOMPARE(rig.server.requests().size(), sent);
        QCOMPARE(rig.snack(), QString());
        // Qt sends a GET once more on a line closed unanswered: counted before.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }
};

QTEST_MAIN(TestShiftScreen)
#include "tst_shift_screen.moc"
