// The till shift screen driven as a cashier would. Against the stand-in
// process (reached through the in-process server, which forwards each
// request and can lose the answer after the service applied it): open, pay
// in, pay out, drop and close, with the card showing what the service
// worked out; a lost answer then a retry makes one of each. Against
// scripted answers: what a dialog refuses to send, the live difference, the
// closing messages, a failure that keeps the dialog, and the page closed
// while its request hangs.
#include "features/shifts/shift_screen.h"

#include "core/format.h"
#include "core/json.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/theme.h"
#include "shared/ui/record_model.h"

#include "screen_rig.h"
#include "standin_process.h"
#include "standin_server.h"
#include "task_wait.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// The scripted open shift. Its id is part of the paths the tests script ("/shifts/shift-1/..."),
// and the expected cash of 100 is what counts are compared with, so changing either means changing
// the tests too.
const std::string kOpen = R"({"id":"shift-1","userName":"Kojo","openingFloat":100,"expected":100,)"
                          R"("openedAt":"2026-12-15T08:00:00Z"})";

// With TANDIVO_SHOTS set to a folder, the widget (a page at 1366x768, or a
// dialog) is saved there as a PNG, for looking at; otherwise nothing.
void shot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("TANDIVO_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    // A static initialiser runs once, so the theme is applied at the first picture only. A run
    // without the variable returns above and keeps the default look.
    static const bool themed = [] {
        ui::applyTheme(*static_cast<QApplication *>(QCoreApplication::instance()));
        return true;
    }();
    Q_UNUSED(themed);
    // Pending layout and paint events are handled first, so the picture shows the widget's current
    // state.
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Finds pages, labels and dialogs by object name, so the tests depend on the names the screen
// gives its widgets.
struct Rig : ScreenRig
{
    // What the screen started (the reload after an action) ends before the client goes.
    ~Rig() { (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 5000); }

    QString page() const
    {
        auto *pages = child<QStackedWidget>("shiftPages");
        // The object name of the page now showing identifies the screen's state, "noShift",
        // "shiftOpen" or "shiftFailed" in these tests. It is empty while the stack has no page.
        return pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    }
    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    // An absent dialog gives null and not a failure, so the tests can wait both for a dialog to
    // appear and for it to go.
    QDialog *dialog(const char *name) const { return maybeChild<QDialog>(name); }
    // Expected texts are built with the currency the screen itself uses and do not depend on a
    // particular code.
    QString currency() { return scope.settings().settings().currency; }
    // Types into a dialog's field and presses its confirm button.
    void confirm(const char *field, const QString &typed, const char *button)
    {
        auto *edit = child<QLineEdit>(field);
        // Some tests type the amount beforehand for a picture. Without the clear, "100" typed
        // twice would read "100100".
        edit->clear();
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    std::string lastUuid(const std::string &method, const std::string &path) const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? std::string() : std::string(sent.back().json().at("clientUuid").as_string());
    }
};

// Every request forwarded to the stand-in process as its demo cashier; the
// answer to the next POST whose path ends with `loseAfter` is lost once the
// service has applied it.
struct Forwarder
{
    Forwarder(StandinProcess &s, std::string t) : service(s), token(std::move(t)) {}

    // Only a reference: the process has to outlive every forwarder that a server may still call.
    StandinProcess &service;
    std::string token;
    // Guards loseAfter, which the test sets and the server's call reads and clears.
    std::mutex mutex;
    // The path ending whose next POST loses its answer; empty means that nothing is lost.
    std::string loseAfter;

    Reply operator()(const RecordedRequest &r)
    {
        std::string path = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
        // A request without a body has no JSON to pass on and is forwarded as a GET; the others
        // keep their method. The call is made before the lock is taken, so a slow service does not
        // hold up the test.
        const Answer a = r.body.empty() ? service.get(path, token)
                                        : service.send(r.method, path, r.json(), token);
        std::lock_guard lock(mutex);
        // By now the service has applied the request, so dropping the answer leaves the screen not
        // knowing that it worked. Matching the ending lets "/movements" fit a path with any shift
        // id, and asking for POST lets the GET of the same list pass.
        if (!loseAfter.empty() && r.method == "POST" && r.path.ends_with(loseAfter)) {
            // Cleared before the drop, so exactly one answer is lost and the retry gets through.
            loseAfter.clear();
            return Reply::drop();
        }
        return Reply::json(a.body, a.status);
    }
    void loseNextAnswerTo(std::string suffix)
    {
        std::lock_guard lock(mutex);
        loseAfter = std::move(suffix);
    }
};

} // namespace

// All tests share one service process, and a shift left open in it would change what the next test
// finds. Each test that opens one there therefore closes it before it ends. The tests with
// scripted answers never reach the process.
class TestShiftScreen : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after the folder it works in, so it is destroyed before the folder is removed.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_token;

    // The rig's requests go to the stand-in process.
    std::shared_ptr<Forwarder> forwardTo(Rig &rig)
    {
        // The server's fallback keeps a share of the forwarder, so it lives as long as requests
        // can arrive. The returned share lets a test ask for an answer to be lost.
        auto forwarder = std::make_shared<Forwarder>(*m_service, m_token);
        rig.server.setFallback([forwarder](const RecordedRequest &r) { return (*forwarder)(r); });
        return forwarder;
    }
    // Asks the service directly, past the rig's server, so the question is not counted among the
    // screen's requests. The value is a JSON null while no shift is open.
    bj::value current() { return m_service->get("/shifts/current", m_token).json(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        // One sign-in serves the whole run: both the forwarded requests and the tests' own calls
        // use this token.
        m_token = m_service->signIn(kDemoCashier);
    }
    // Also checks that the process ended with exit code 0, so a service that crashed during the
    // run fails here.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void aCashierOpensPaysInPaysOutDropsAndCloses()
    {
        Rig rig;
        forwardTo(rig);
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("noShift"));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog("openTillDialog"));
        // The cashier should be able to type at once, so the amount field must take the focus by
        // itself.
        QTRY_VERIFY(rig.child<QLineEdit>("openingFloat")->hasFocus());
        shot(&rig.navigator, "shift-1-none");
        QTest::keyClicks(rig.child<QLineEdit>("openingFloat"), QStringLiteral("100"));
        shot(rig.dialog("openTillDialog"), "shift-2-open-dialog");
        rig.confirm("openingFloat", QStringLiteral("100"), "openTill");
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QVERIFY(!rig.dialog("openTillDialog"));
        // The id comes from the service, which also shows that the shift exists there and not just
        // on the screen.
        const std::string id(current().at("id").as_string());

        // A sale of the shift, 15 in cash and 8 by card, made at the till meanwhile.
        const bj::object sale{
            {"type", "INVOICE"},
            {"branchId", "br-accra"},
            {"customerId", nullptr},
            {"splits", bj::array{bj::object{{"method", "Cash"}, {"amount", 15.0}},
                                 bj::object{{"method", "card"}, {"amount", 8.0}}}},
            {"lines", bj::array{bj::object{{"productId", "prod-001"},
                                           {"variantId", nullptr},
                                           {"description", "Coca-Cola 500ml"},
                                           {"quantity", 2.0},
                                           {"unitPrice", 10.0},
                                           {"discountPct", 0.0},
                                           {"taxRate", 15.0}}}},
            {"amountPaid", 23.0},
            {"shiftId", id},
            {"clientUuid", "screen-sale-1"}};
        // The figures agree with each other: 2 x 10.00 is 20.00, with 15% tax 23.00, paid as 15.00
        // in cash and 8.00 by card. The sale goes straight to the service, so the screen learns of
        // it only when it next reads the shift.
        QCOMPARE(m_service->send("POST", "/sales-orders", sale, m_token).status, 201);

        const struct
        {
            const char *button;
            const char *amount;
            // The pay-out has no reason on purpose: the movement list must then show its type
            // instead.
            const char *reason;
        } moves[] = {{"payIn", "20", "Change from the bank"}, {"payOut", "5", ""}, {"drop", "10", "To the safe"}};
        for (const auto &m : moves) {
            QTest::mouseClick(rig.child<QPushButton>(m.button), Qt::LeftButton);
            QTRY_VERIFY(rig.dialog("movementDialog"));
            QTest::keyClicks(rig.child<QLineEdit>("movementReason"), QString::fromUtf8(m.reason));
            QTest::keyClicks(rig.child<QLineEdit>("movementAmount"), QString::fromUtf8(m.amount));
            if (std::string_view(m.button) == "drop")
                shot(rig.dialog("movementDialog"), "shift-4-movement-dialog");
            rig.confirm("movementAmount", QString::fromUtf8(m.amount), "recordMovement");
            QTRY_VERIFY(!rig.dialog("movementDialog"));
            // Waits for the shift page before the next round, whose button is on that page.
            QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        }

        // The card shows the service's own figures.
        const bj::value figures = current();
        const QString code = rig.currency();
        // Formats the service's own figure the way the card should, so the comparisons below test
        // what is shown without repeating the service's sums.
        const auto money = [&](const char *key) { return format::money(code, figures.at(key).to_number<double>()); };
        // That makes 120.00. The 8.00 paid by card is not in it, since it never entered the
        // drawer.
        QCOMPARE(figures.at("expected").to_number<double>(), 100.0 + 15 + 20 - 5 - 10);
        QCOMPARE(rig.text("shiftOpeningFloat"), money("openingFloat"));
        QCOMPARE(rig.text("shiftCashSales"), money("cashSales"));
        QCOMPARE(rig.text("shiftCashPayments"), money("cashPayments"));
        QCOMPARE(rig.text("shiftPaidIn"), money("paidIn"));
        // The card puts the minus sign U+2212 in front of the amount, not the ASCII hyphen, and a
        // text comparison tells the two apart.
        QCOMPARE(rig.text("shiftPaidOut"), QChar(0x2212) + money("paidOut"));
        QCOMPARE(rig.text("shiftExpected"), money("expected"));
        // The card payment is left out of the expected cash but still has to be mentioned in the
        // note.
        QVERIFY(rig.text("shiftNonCashNote").contains(format::money(code, 8)));
        // Listed in the service's order, under the reason or else the type.
        QAbstractItemModel *listed = rig.child<ui::RecordListView>("movementList")->model();
        QCOMPARE(listed->rowCount(), 3);
        QCOMPARE(listed->index(0, 1).data().toString(), QStringLiteral("Change from the bank"));
        // The pay-out was recorded without a reason, so its row falls back to the type.
        QCOMPARE(listed->index(1, 1).data().toString(), QStringLiteral("PAY_OUT"));

        shot(&rig.navigator, "shift-3-open");
        QTest::mouseClick(rig.child<QPushButton>("countAndClose"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog("closeTillDialog"));
        // 118 counted against 120 expected gives the shortage of 2.00 checked below.
        QTest::keyClicks(rig.child<QLineEdit>("countedCash"), QStringLiteral("118"));
        shot(rig.dialog("closeTillDialog"), "shift-5-close-dialog");
        rig.confirm("countedCash", QStringLiteral("118"), "closeShift");
        QTRY_VERIFY(rig.dialog("shiftClosedDialog"));
        shot(rig.dialog("shiftClosedDialog"), "shift-6-closed-dialog");
        QCOMPARE(rig.text("shiftClosedText"), QStringLiteral("The till was short by %1 2.00.").arg(code));
        // The page behind changes to "noShift" while the closing message is still open; it does
        // not wait for the OK.
        QTRY_COMPARE(rig.page(), QStringLiteral("noShift"));
        QTest::mouseClick(rig.child<QPushButton>("shiftClosedOk"), Qt::LeftButton);
        QTRY_VERIFY(!rig.dialog("shiftClosedDialog"));
        shot(&rig.navigator, "shift-7-closed");
        // The service agrees that the till is closed, which also leaves it without a shift for the
        // next test.
        QVERIFY(current().is_null());
    }

    // The answer is lost after the service applied the request: the dialog
    // stays with what was typed, and the retry goes under the same client
    // UUID, so the service holds one shift, one movement, one closing.
    void aLostAnswerThenARetryCountsOnce_data()
    {
        // One row for each kind of request that changes the shift. In each, the first answer is
        // lost and the second press must not count again.
        QTest::addColumn<QString>("step");
        QTest::newRow("open") << "open";
        QTest::newRow("pay in") << "payIn";
        QTest::newRow("close") << "close";
    }
    void aLostAnswerThenARetryCountsOnce()
    {
        QFETCH(QString, step);
        Rig rig;
        std::shared_ptr<Forwarder> forwarder = forwardTo(rig);
        // Paying in and closing need a shift, so it is opened directly in the service before the
        // screen makes its first read. The "open" row must start without one.
        if (step != QLatin1String("open"))
            QCOMPARE(m_service->send("POST", "/shifts/open", bj::object{{"openingFloat", 40.0}}, m_token).status,
                     201);
        rig.open<shifts::ShiftScreen>();
        const char *dialog, *field, *button;
        // The path ending serves twice: it tells the forwarder which answer to lose, and later
        // picks out the screen's own attempts.
        std::string suffix;
        if (step == QLatin1String("open")) {
            QTRY_COMPARE(rig.page(), QStringLiteral("noShift"));
            QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
            dialog = "openTillDialog", field = "openingFloat", button = "openTill", suffix = "/shifts/open";
        } else if (step == QLatin1String("payIn")) {
            QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
            QTest::mouseClick(rig.child<QPushButton>("payIn"), Qt::LeftButton);
            dialog = "movementDialog", field = "movementAmount", button = "recordMovement", suffix = "/movements";
        } else {
            QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
            QTest::mouseClick(rig.child<QPushButton>("countAndClose"), Qt::LeftButton);
            dialog = "closeTillDialog", field = "countedCash", button = "closeShift", suffix = "/close";
        }
        QTRY_VERIFY(rig.dialog(dialog));
        // Set just before the press, so the answer that gets lost is the one to the dialog's own
        // request.
        forwarder->loseNextAnswerTo(suffix);
        rig.confirm(field, QStringLiteral("40"), button);
        QTRY_VERIFY(rig.child<QLabel>("dialogFailure")->isVisible());
        QVERIFY(rig.dialog(dialog));
        QCOMPARE(rig.child<QLineEdit>(field)->text(), QStringLiteral("40"));
        // The button has to be enabled again before the retry, as a click on a disabled button
        // does nothing.
        QTRY_VERIFY(rig.child<QPushButton>(button)->isEnabled());
        // A plain click and not confirm(), which would retype the amount: the retry has to work
        // with what the dialog kept.
        QTest::mouseClick(rig.child<QPushButton>(button), Qt::LeftButton);
        QTRY_VERIFY(!rig.dialog(dialog));

        const auto sent = rig.server.requests();
        std::vector<std::string> uuids;
        for (const RecordedRequest &r : sent)
            if (r.method == "POST" && r.path.ends_with(suffix))
                uuids.emplace_back(r.json().at("clientUuid").as_string());
        // Both attempts reached the server and carry the same UUID. That is how the service can
        // recognise the second as a repeat.
        QCOMPARE(uuids.size(), size_t(2));
        QCOMPARE(uuids[0], uuids[1]);
        if (step == QLatin1String("close")) {
            QTRY_VERIFY(rig.dialog("shiftClosedDialog"));
            QVERIFY(current().is_null());
            // The retry has closed the shift, so there is none left to examine or to close.
            return;
        }
        const bj::value shift = current();
        QVERIFY(shift.is_object());
        const std::string id(shift.at("id").as_string());
        if (step == QLatin1String("payIn")) {
            // The service got the pay-in twice but lists one movement, and the paid-in total is 40
            // and not 80.
            QCOMPARE(m_service->get("/shifts/" + id + "/movements", m_token).json().as_array().size(), size_t(1));
            QCOMPARE(shift.at("paidIn").to_number<double>(), 40.0);
        }
        // Closes the shift that this row left open, so that the next row or test starts with none.
        QCOMPARE(m_service
                     ->send("POST", "/shifts/" + id + "/close", bj::object{{"countedCash", 0.0}}, m_token)
                     .status,
                 200);
    }

    // What does not read, or an amount of 0 or less, stays in the dialog
    // with a message and sends nothing; an empty float opens with 0.
    void whatIsNotSent_data()
    {
        QTest::addColumn<bool>("opening");
        QTest::addColumn<QString>("typed");
        // A float of 0 is really sent, so the mark for "nothing sent" has to be below zero.
        QTest::addColumn<double>("sent"); // -1: nothing sent
        QTest::newRow("float empty") << true << "" << 0.0;
        // The surrounding spaces are ignored when the number is read.
        QTest::newRow("float 12.5") << true << " 12.5 " << 12.5;
        QTest::newRow("float text") << true << "ten" << -1.0;
        QTest::newRow("float below 0") << true << "-3" << -1.0;
        QTest::newRow("amount 0") << false << "0" << -1.0;
        QTest::newRow("amount negative") << false << "-3" << -1.0;
        QTest::newRow("amount text") << false << "abc" << -1.0;
        QTest::newRow("amount empty") << false << "" << -1.0;
        // A comma between the thousands is accepted: "1,250.50" goes out as 1250.5.
        QTest::newRow("amount grouped") << false << "1,250.50" << 1250.5;
    }
    void whatIsNotSent()
    {
        QFETCH(bool, opening);
        QFETCH(QString, typed);
        QFETCH(double, sent);
        Rig rig;
        // A JSON null as the current shift means that none is open, which leads to the page with
        // the opening button.
        rig.server.reply("GET", "/shifts/current", Reply::json(opening ? "null" : kOpen));
        rig.server.reply("GET", "/shifts/shift-1/movements", Reply::json("[]"));
        rig.server.reply("POST", "/shifts/open", Reply::json(kOpen, 201));
        rig.server.reply("POST", "/shifts/shift-1/movements", Reply::json("{}", 201));
        rig.open<shifts::ShiftScreen>();
        const char *dialog = opening ? "openTillDialog" : "movementDialog";
        const char *field = opening ? "openingFloat" : "movementAmount";
        const std::string path = opening ? "/shifts/open" : "/shifts/shift-1/movements";
        QTRY_COMPARE(rig.page(), QString::fromLatin1(opening ? "noShift" : "shiftOpen"));
        QTest::mouseClick(rig.child<QPushButton>(opening ? "emptyStateAction" : "payOut"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog(dialog));
        rig.confirm(field, typed, opening ? "openTill" : "recordMovement");
        if (sent < 0) {
            // Gives a request sent by mistake time to arrive; without the pause a count of 0 would
            // prove little.
            test::spin(100);
            QVERIFY(rig.dialog(dialog));
            // The message label is named after its field with "Error" added, such as
            // "openingFloatError". Only its presence is checked, not its wording.
            QVERIFY(!rig.child<QLabel>((std::string(field) + "Error").c_str())->text().isEmpty());
            QCOMPARE(rig.server.countOf("POST", path), 0);
            return;
        }
        QTRY_VERIFY(!rig.dialog(dialog));
        QCOMPARE(rig.server.countOf("POST", path), 1);
        const bj::value body = rig.server.requestsTo("POST", path).back().json();
        QCOMPARE(body.at(opening ? "openingFloat" : "amount").to_number<double>(), sent);
        // Each new action needs a client UUID, since a retry after a lost answer is matched by it.
        QVERIFY(!body.at("clientUuid").as_string().empty());
        if (!opening) {
            QCOMPARE(body.at("type"), bj::value("PAY_OUT"));
            // An empty reason is left out of the body altogether, not sent as an empty string.
            QVERIFY(!body.as_object().contains("reason"));
        }
    }

    // The count against the expected cash of the last load (100.00).
    void liveDifference_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // empty: no difference and "Close shift" disabled
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not a number") << "12x" << "";
        // Differences are judged to the cent: 100.004 is 0.004 over and counts as balanced, while
        // 100.01 is a full cent over and is shown. The same holds below 100.
        QTest::newRow("0.004 over") << "100.004" << "Balances exactly";
        QTest::newRow("0.004 short") << "99.996" << "Balances exactly";
        QTest::newRow("a cent over") << "100.01" << "OVER %1 0.01";
        QTest::newRow("a cent short") << "99.99" << "SHORT %1 0.01";
    }
    void liveDifference()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json(kOpen));
        rig.server.reply("GET", "/shifts/shift-1/movements", Reply::json("[]"));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QTest::mouseClick(rig.child<QPushButton>("countAndClose"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog("closeTillDialog"));
        // Typed without confirming, because the difference has to follow the typing and not wait
        // for the button.
        QTest::keyClicks(rig.child<QLineEdit>("countedCash"), typed);
        auto *difference = rig.child<QLabel>("closeDifference");
        // The button and the difference go together: a count that does not read gives neither, so
        // the till cannot be closed on it.
        QCOMPARE(rig.child<QPushButton>("closeShift")->isEnabled(), !shown.isEmpty());
        QCOMPARE(difference->isVisibleTo(rig.dialog("closeTillDialog")), !shown.isEmpty());
        if (!shown.isEmpty()) {
            // The row's "%1" is filled with the currency here. "Balances exactly" has no
            // placeholder, and its text stays as it is.
            QCOMPARE(difference->text(), shown.arg(rig.currency()));
            QCOMPARE(rig.text("closeExpected"), QStringLiteral("Expected  %1 100.00").arg(rig.currency()));
        }
    }

    // The service's variance is the figure of record.
    void closingMessages_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        // The scripted expected cash and the count typed below are both 100, so the screen's own
        // difference is 0 in every row. A shortage of 12.50 in the message can come only from the
        // answer.
        QTest::newRow("short") << R"({"variance":-12.5})" << "The till was short by %1 12.50.";
        // The variance may come as a string and is still read as a number.
        QTest::newRow("over") << R"({"variance":"3"})" << "The till was over by %1 3.00.";
        QTest::newRow("within half a cent") << R"({"variance":0.004})" << "The till balanced exactly.";
        // An answer without a variance reads like a variance of 0.
        QTest::newRow("none") << "{}" << "The till balanced exactly.";
    }
    void closingMessages()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json(kOpen));
        rig.server.reply("GET", "/shifts/shift-1/movements", Reply::json("[]"));
        rig.server.reply("POST", "/shifts/shift-1/close", Reply::json(answer.toStdString()));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QTest::mouseClick(rig.child<QPushButton>("countAndClose"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog("closeTillDialog"));
        rig.confirm("countedCash", QStringLiteral("100"), "closeShift");
        QTRY_VERIFY(rig.dialog("shiftClosedDialog"));
        QCOMPARE(rig.text("shiftClosedText"), message.arg(rig.currency()));
        QCOMPARE(rig.server.requestsTo("POST", "/shifts/shift-1/close").back().json().at("countedCash"),
                 bj::value(100.0));
    }

    // The service refuses a pay-out beyond the drawer (500 out of 200): the
    // dialog says why and keeps what was typed; nothing is recorded, and a
    // pay-out the drawer holds then goes.
    void aPayOutBeyondTheDrawerIsRefused()
    {
        Rig rig;
        forwardTo(rig);
        // With no sale and no movement the expected cash equals the float, so the limit for a
        // pay-out is 200.00.
        QCOMPARE(m_service->send("POST", "/shifts/open", bj::object{{"openingFloat", 200.0}}, m_token).status,
                 201);
        const std::string id(current().at("id").as_string());
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QTest::mouseClick(rig.child<QPushButton>("payOut"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog("movementDialog"));
        rig.confirm("movementAmount", QStringLiteral("500"), "recordMovement");
        QTRY_COMPARE(rig.child<QLabel>("dialogFailure")->text(),
                     QStringLiteral("The drawer should hold %1 200.00: a pay-out cannot take more than that.")
                         .arg(rig.currency()));
        shot(rig.dialog("movementDialog"), "shift-8-pay-out-refused");
        QCOMPARE(rig.child<QLineEdit>("movementAmount")->text(), QStringLiteral("500"));
        // Asked of the service itself, so the refusal is known to have left nothing behind.
        QCOMPARE(m_service->get("/shifts/" + id + "/movements", m_token).json().as_array().size(), size_t(0));
        QTRY_VERIFY(rig.child<QPushButton>("recordMovement")->isEnabled());
        // The full 200 is allowed: the limit is the expected cash itself, not something below it.
        // It leaves 0.00 expected, as checked next.
        rig.confirm("movementAmount", QStringLiteral("200"), "recordMovement");
        QTRY_VERIFY(!rig.dialog("movementDialog"));
        QTRY_COMPARE(rig.text("shiftExpected"), format::money(rig.currency(), 0));
        // Closed with a count of 0, which matches the empty drawer, so that the shared service has
        // no open shift for the next test.
        QCOMPARE(
            m_service->send("POST", "/shifts/" + id + "/close", bj::object{{"countedCash", 0.0}}, m_token)
                .status,
            200);
    }

    // A refusal shows in the dialog, which keeps what was typed.
    void aRefusalKeepsTheDialog()
    {
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json(kOpen));
        rig.server.reply("GET", "/shifts/shift-1/movements", Reply::json("[]"));
        rig.server.reply("POST", "/shifts/shift-1/movements", Reply::json(R"({"error":"That shift is not open."})", 409));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
        QTest::mouseClick(rig.child<QPushButton>("drop"), Qt::LeftButton);
        QTRY_VERIFY(rig.dialog("movementDialog"));
        // The reason is typed as well because the dialog has to keep both fields after a refusal,
        // not just the amount.
        QTest::keyClicks(rig.child<QLineEdit>("movementReason"), QStringLiteral("Safe"));
        rig.confirm("movementAmount", QStringLiteral("50"), "recordMovement");
        QTRY_COMPARE(rig.child<QLabel>("dialogFailure")->text(), QStringLiteral("That shift is not open."));
        QCOMPARE(rig.child<QLineEdit>("movementAmount")->text(), QStringLiteral("50"));
        QCOMPARE(rig.child<QLineEdit>("movementReason")->text(), QStringLiteral("Safe"));
    }

    void aFailedReadOffersRetry()
    {
        Rig rig;
        rig.server.reply("GET", "/shifts/current", Reply::json(R"({"error":"Down for a moment."})", 500));
        rig.open<shifts::ShiftScreen>();
        QTRY_COMPARE(rig.page(), QStringLiteral("shiftFailed"));
        // Replaced before the press, since the retry reads at once.
        rig.server.reply("GET", "/shifts/current", Reply::json("null"));
        // Searched inside the failed page, because the "noShift" page has a button with the same
        // object name and a search of the whole screen could find that one.
        QTest::mouseClick(rig.child<QWidget>("shiftFailed")->findChild<QPushButton *>("emptyStateAction"),
                          Qt::LeftButton);
        QTRY_COMPARE(rig.page(), QStringLiteral("noShift"));
    }

    // The page closes while its read or a closing hangs: nothing more is
    // sent or shown, and nothing breaks.
    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("reading the shift") << false;
        QTest::newRow("closing the shift") << true;
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(bool, closing);
        Rig rig;
        // Only one of the two rows hangs on the read; the other needs a loaded shift to reach the
        // closing dialog.
        rig.server.reply("GET", "/shifts/current", closing ? Reply::json(kOpen) : Reply::hang());
        rig.server.reply("GET", "/shifts/shift-1/movements", Reply::json("[]"));
        rig.server.reply("POST", "/shifts/shift-1/close", Reply::hang());
        rig.open<shifts::ShiftScreen>();
        if (closing) {
            QTRY_COMPARE(rig.page(), QStringLiteral("shiftOpen"));
            QTest::mouseClick(rig.child<QPushButton>("countAndClose"), Qt::LeftButton);
            QTRY_VERIFY(rig.dialog("closeTillDialog"));
            rig.confirm("countedCash", QStringLiteral("100"), "closeShift");
            // The closing must have reached the server before the page goes, or there would be no
            // request under way.
            QTRY_COMPARE(rig.server.countOf("POST", "/shifts/shift-1/close"), 1);
        } else {
            QTRY_COMPARE(rig.server.countOf("GET", "/shifts/current"), 1);
        }
        // Counted just before the page closes, so any request beyond this number was sent because
        // of the closing.
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        test::spin(200);
        // Compared while the request still hangs, so neither the close nor its clean-up may have
        // asked for anything more.
        QCOMPARE(rig.server.requests().size(), sent);
        // The held answer is released only now, with the page already gone: the client must still
        // bring the request to an end.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }
};

QTEST_MAIN(TestShiftScreen)
#include "tst_shift_screen.moc"
