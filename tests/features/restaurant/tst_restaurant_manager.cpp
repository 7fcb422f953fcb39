// The restaurant manager against the in-process stand-in: the first floor
// added is selected, deleting the selected floor selects the first one
// left, a refusal is shown and changes nothing, what the table and station
// editors send for what was typed (and what they refuse to send), the
// stations' printer lines, a failed load with "Retry", and the panel closed
// while its reads hang.
#include "features/restaurant/manager/restaurant_manager.h"
#include "features/restaurant/manager/table_grid.h"

#include "shared/snack_bar.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/form_field.h"

#include "confirm_answer.h"
#include "floor_plan_desk.h"
#include "screen_rig.h"
#include "task_wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::test;
using restaurant::RestaurantManager;

namespace {

// Each test here builds its own rig, so request counts start from nothing. The rig signs in as an
// admin, then a test gives the desk its floors and stations, or the server a reply, before open()
// shows the panel, since the first reads go out on opening. From there the test waits for ready(),
// works the widgets with the helpers below, and checks both what the panel shows and what the
// server received.
struct ManagerRig : ScreenRig
{
    FloorPlanDesk desk;

    // The token, user id and role are stored before restore() runs, and the wait lets it finish,
    // so a test opens the panel with the session already restored.
    ManagerRig()
    {
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        desk.install(server);
    }
    // This body runs while the desk, the server and the client still exist. Hung requests are
    // released first, because otherwise the client would keep them unfinished and the wait could
    // run its full ten seconds.
    ~ManagerRig()
    {
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    RestaurantManager *open()
    {
        // The qualified name is needed: this class's own open() hides the template it inherits.
        auto *m = ScreenRig::open<RestaurantManager>();
        return m;
    }
    // The page of the panel's own stack that shows.
    QString showing() const
    {
        // A panel must be open, as neither the top widget nor the stack is checked for null.
        auto *pages = navigator.top()->findChild<QStackedWidget *>();
        return pages->currentWidget()->objectName();
    }
    // Any page but the loading one counts, including the failed page and an empty floor plan. A
    // test that cares which outcome it got compares showing() instead.
    bool ready() const { return showing() != u"restaurantLoading"; }
    // Hidden frames are skipped, so a dialog that was closed but still exists is not taken for an
    // open one. Null means that none is visible, which is how the tests wait for a dialog to
    // close.
    ui::DialogFrame *dialog(const char *name) const
    {
        for (auto *d : navigator.top()->findChildren<ui::DialogFrame *>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Replaces the field's text by real key presses, so what the field does on typing takes place.
    // An empty text sends no keys and leaves the field cleared: "4" with "" typed over it ends as
    // "".
    void type(ui::DialogFrame *d, const char *field, const QString &text) const
    {
        auto *edit = d->findChild<QLineEdit *>(QLatin1String(field));
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    // Looking for the base class finds push buttons and tool buttons alike. The search covers the
    // descendants of `within`, so pass the dialog or page that is meant when a button name may
    // occur in more than one. The button must exist.
    void press(QWidget *within, const char *button) const
    {
        QTest::mouseClick(within->findChild<QAbstractButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // The visible texts of labels named `name` on the page.
    QStringList texts(const char *name) const
    {
        // Being visible to the top widget leaves out labels on the stack's hidden pages, which
        // still exist as children.
        QStringList out;
        for (QLabel *l : navigator.top()->findChildren<QLabel *>(QLatin1String(name)))
            if (l->isVisibleTo(navigator.top()))
                out << l->text();
        return out;
    }
    // The caption comes back only for a chip that exists and is checked, so one comparison proves
    // both the selection and the text. A missing chip and an unchecked one both give an empty
    // string.
    QString chip(const QString &id) const
    {
        auto *c = navigator.top()->findChild<QPushButton *>(QStringLiteral("floorChips_") + id);
        return c && c->isChecked() ? c->text() : QString();
    }
};

// The starting point for the table tests: its one table gives the chip "Main  (1)", and its two
// seats and round shape are what the edit rows start from.
const std::string kOneFloor =
    R"([{"id":"f1","name":"Main","tables":[{"id":"t1","name":"T1","seats":2,"shape":"round"}]}])";

} // namespace

class TestRestaurantManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Follows one panel through the whole life of its floors: none, one, two, one and none again.
    // Each step relies on the state the step before left, so the order matters.
    void floorsAddedSelectedAndDeleted()
    {
        ManagerRig rig;
        rig.desk.setFloors("[]");
        rig.desk.setStations("[]");
        RestaurantManager *m = rig.open();
        QTRY_VERIFY(rig.ready());
        QCOMPARE(rig.texts("emptyStateTitle"), QStringList{QStringLiteral("No floors yet")});

        // The first floor, from the empty state: selected, with no tables.
        rig.press(rig.navigator.top()->findChild<QWidget *>(QStringLiteral("noFloors")), "emptyStateAction");
        // Looked up without waiting, so the dialog has to be open by the time the click returns.
        ui::DialogFrame *d = rig.dialog("floorDialog");
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("New floor"));
        rig.type(d, "floorName", QStringLiteral("   "));
        rig.press(d, "saveFloor");
        // There is no event to wait for when nothing should happen. The short wait runs the event
        // loop, so that a request sent by mistake would have time to be counted.
        QTest::qWait(30);
        QCOMPARE(rig.server.countOf("POST", "/restaurant/floors"), 0); // a blank name sends nothing
        QVERIFY(d->isVisible());
        rig.type(d, "floorName", QStringLiteral("  Ground Floor "));
        rig.press(d, "saveFloor");
        // The list is waited for first and the page second, because the panel may be showing its
        // loading page while it reads the floors again.
        QTRY_COMPARE(m->floors().size(), 1);
        QTRY_VERIFY(rig.ready());
        // The body is compared byte for byte: "  Ground Floor " was typed and the outer spaces are
        // gone, while the inner one stays. Index 0 is this save, since the blank attempt sent
        // nothing.
        QCOMPARE(rig.server.requestsTo("POST", "/restaurant/floors").at(0).body,
                 std::string(R"({"name":"Ground Floor"})"));
        QCOMPARE(m->selectedFloor(), std::optional<QString>(QStringLiteral("f1")));
        // The number in brackets is the floor's count of tables, none so far.
        QCOMPARE(rig.chip(QStringLiteral("f1")), QStringLiteral("Ground Floor  (0)"));
        QVERIFY(rig.texts("emptyStateTitle").contains(QStringLiteral("No tables on Ground Floor")));

        // A second floor is selected in its turn.
        QTest::mouseClick(rig.child<QToolButton>("addFloor"), Qt::LeftButton);
        rig.type(rig.dialog("floorDialog"), "floorName", QStringLiteral("Terrace"));
        rig.press(rig.dialog("floorDialog"), "saveFloor");
        QTRY_COMPARE(m->floors().size(), 2);
        QTRY_VERIFY(rig.ready());
        // The selection has moved from f1 to the floor just added.
        QCOMPARE(m->selectedFloor(), std::optional<QString>(QStringLiteral("f2")));

        // Deleting the selected floor selects the first one left.
        QTest::mouseClick(rig.child<QToolButton>("deleteFloor"), Qt::LeftButton);
        // The question is polled for, as it need not be open yet when the click returns.
        QTRY_VERIFY(openConfirm(m));
        QCOMPARE(openConfirm(m)->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                 QStringLiteral("Delete floor \"Terrace\"?"));
        QVERIFY(answerConfirm(m, true));
        QTRY_COMPARE(m->floors().size(), 1);
        QTRY_VERIFY(rig.ready());
        // The id in the path shows that the selected floor, f2, was the one deleted, and that it
        // was asked for once.
        QCOMPARE(rig.server.requestsTo("DELETE", "/restaurant/floors/f2").size(), size_t(1));
        QCOMPARE(m->selectedFloor(), std::optional<QString>(QStringLiteral("f1")));

        // And the last one brings back the empty state.
        QTest::mouseClick(rig.child<QToolButton>("deleteFloor"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(answerConfirm(m, true));
        QTRY_VERIFY(m->floors().isEmpty());
        QTRY_VERIFY(rig.ready());
        QVERIFY(rig.texts("emptyStateTitle").contains(QStringLiteral("No floors yet")));
        // With no floor left the selection is an empty optional, not the id of the floor that was
        // deleted.
        QVERIFY(!m->selectedFloor());
    }

    // The floor still holds a table, and the deletion is answered with a refusal. The panel has to
    // keep its floor and pass the reason on in the snack bar.
    void refusedDeletionIsShownAndChangesNothing()
    {
        ManagerRig rig;
        rig.desk.setFloors(kOneFloor);
        rig.desk.setStations("[]");
        RestaurantManager *m = rig.open();
        QTRY_VERIFY(rig.ready());
        QCOMPARE(rig.chip(QStringLiteral("f1")), QStringLiteral("Main  (1)"));
        QTest::mouseClick(rig.child<QToolButton>("deleteFloor"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(answerConfirm(m, true));
        QTRY_VERIFY(SnackBar::current(m));
        QCOMPARE(SnackBar::current(m)->text(), QStringLiteral("Remove the tables of this floor first."));
        // The one read is from opening the panel. A reload after the refusal would make it two.
        QCOMPARE(rig.server.countOf("GET", "/restaurant/floors"), 1); // nothing read again
        QCOMPARE(m->floors().size(), 1);

        // Said no: nothing is sent.
        QTest::mouseClick(rig.child<QToolButton>("deleteFloor"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(answerConfirm(m, false));
        QTest::qWait(30);
        // The one request is the refused deletion from before; a second would mean that "no" was
        // sent as well.
        QCOMPARE(rig.server.countOf("DELETE", "/restaurant/floors/f1"), 1);
    }

    // `sent` is the method, a space and the exact body. An empty `shape` presses no shape button,
    // so the dialog's own choice is what gets sent: square for a new table, the table's present
    // shape for an edited one.
    void tableEditor_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("seats");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("sent");  // "": nothing
        QTest::addColumn<QString>("error"); // on the seats field
        // Clearing the seats field does not block saving; the table is sent with 4 seats.
        QTest::newRow("new, seats left empty") << false << "T9" << "" << "" << R"(POST {"floorId":"f1","name":"T9","seats":4,"shape":"square"})" << "";
        QTest::newRow("new, round, trimmed") << false << "  Patio 2 " << " 6 " << "round" << R"(POST {"floorId":"f1","name":"Patio 2","seats":6,"shape":"round"})" << "";
        // The expected error is empty because the column covers the seats field alone, and "4" is
        // valid there. The blank name by itself stops the save.
        QTest::newRow("blank name") << false << "  " << "4" << "" << "" << "";
        QTest::newRow("seats not a number") << false << "T9" << "4x" << "" << "" << "Seats must be a whole number";
        QTest::newRow("no seats") << false << "T9" << "0" << "" << "" << "Seats must be a whole number";
        // The table starts with 2 seats and the field is cleared, so the PUT carries the default
        // of 4, not the old 2. An edit also sends no floor id.
        QTest::newRow("edit keeps round") << true << "T1b" << "" << "" << R"(PUT {"name":"T1b","seats":4,"shape":"round"})" << "";
        QTest::newRow("edit to square") << true << "T1" << "3" << "square" << R"(PUT {"name":"T1","seats":3,"shape":"square"})" << "";
    }
    // Runs one row from opening the dialog to the request, or to the refusal to send one. The
    // dialog's starting values are checked before typing, because type() wipes them.
    void tableEditor()
    {
        QFETCH(bool, existing);
        QFETCH(QString, name);
        QFETCH(QString, seats);
        QFETCH(QString, shape);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        ManagerRig rig;
        rig.desk.setFloors(kOneFloor);
        rig.desk.setStations("[]");
        RestaurantManager *m = rig.open();
        QTRY_VERIFY(rig.ready());
        if (existing) {
            auto *grid = rig.child<restaurant::TableGrid>("tableGrid");
            // An existing table is opened from the keyboard: the grid takes the focus, the first
            // card becomes current and Return activates it.
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            QTest::mouseClick(rig.child<QPushButton>("addTable"), Qt::LeftButton);
        }
        ui::DialogFrame *d = rig.dialog("tableDialog");
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), existing ? QStringLiteral("Edit table") : QStringLiteral("Add table"));
        // What it starts with.
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("tableName"))->text(),
                 existing ? QStringLiteral("T1") : QString());
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("tableSeats"))->text(),
                 existing ? QStringLiteral("2") : QStringLiteral("4"));
        rig.type(d, "tableName", name);
        rig.type(d, "tableSeats", seats);
        // Pressed only when the row names a shape, so the other rows test the preselected one.
        if (!shape.isEmpty())
            rig.press(d, shape == u"round" ? "tableShape_round" : "tableShape_square");
        rig.press(d, "saveTable");
        if (sent.isEmpty()) {
            QTest::qWait(30);
            QVERIFY(d->isVisible());
            // POST and PUT are added up, so a request of the wrong kind would be caught too.
            QCOMPARE(rig.server.countOf("POST", "/restaurant/tables") + rig.server.countOf("PUT", "/restaurant/tables/t1"), 0);
            auto *field = d->findChild<ui::FormField *>(QStringLiteral("tableSeatsField"));
            // A field without an error gives an empty optional, which becomes "" to match rows
            // that expect none.
            QCOMPARE(field->error().value_or(QString()), error);
            // The refused text stays as it was typed, so "4x" can be corrected in place.
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("tableSeats"))->text(), seats);
            return;
        }
        // The frame must not be used past this point, since the dialog has closed; what follows
        // looks at the server instead.
        QTRY_VERIFY(!rig.dialog("tableDialog"));
        const auto requests = existing ? rig.server.requestsTo("PUT", "/restaurant/tables/t1")
                                       : rig.server.requestsTo("POST", "/restaurant/tables");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests.at(0).method + " " + requests.at(0).body), sent);
        // One read from opening the panel and one after the save, which brings in the changed
        // table.
        QTRY_COMPARE(rig.server.countOf("GET", "/restaurant/floors"), 2);
        QTRY_VERIFY(rig.ready());
        Q_UNUSED(m);
    }

    // The dialog's own checks pass here, with a name typed and the seats left at their starting 4,
    // so the refusal comes from the server and has to appear inside the dialog.
    void refusedTableKeepsTheDialog()
    {
        ManagerRig rig;
        rig.desk.setFloors(kOneFloor);
        rig.desk.setStations("[]");
        // Set after the rig has installed the desk, so this answer stands in for the desk's own.
        rig.server.reply("POST", "/restaurant/tables", Reply::json(R"({"error":"Table T1 exists already."})", 409));
        rig.open();
        QTRY_VERIFY(rig.ready());
        QTest::mouseClick(rig.child<QPushButton>("addTable"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("tableDialog");
        rig.type(d, "tableName", QStringLiteral("T1"));
        rig.press(d, "saveTable");
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("Table T1 exists already."));
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("tableName"))->text(), QStringLiteral("T1"));
        // Still the single read from opening: a refused save does not reload the floors.
        QCOMPARE(rig.server.countOf("GET", "/restaurant/floors"), 1);
    }

    void tableRemovedAfterAQuestion()
    {
        ManagerRig rig;
        rig.desk.setFloors(kOneFloor);
        rig.desk.setStations("[]");
        RestaurantManager *m = rig.open();
        QTRY_VERIFY(rig.ready());
        auto *grid = rig.child<restaurant::TableGrid>("tableGrid");
        // The card's close button.
        const QRect card = restaurant::CardGridView::cardRect(grid->visualRect(grid->model()->index(0, 0)));
        // closeRect() is worked out from the card's size alone, so its centre counts from the
        // card's corner. With a card at (12, 8) and a centre of (150, 14), the click goes to (162,
        // 22).
        const QPoint close = card.topLeft() + restaurant::TableCardDelegate::closeRect(card.size()).center();
        // Sent to the viewport, because that is the widget whose coordinates visualRect() uses and
        // which gets an item view's mouse events.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, close);
        QTRY_VERIFY(openConfirm(m));
        QCOMPARE(openConfirm(m)->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                 QStringLiteral("Remove table \"T1\"?"));
        QVERIFY(answerConfirm(m, true));
        QTRY_COMPARE(rig.server.countOf("DELETE", "/restaurant/tables/t1"), 1);
        // The second read follows the deletion and brings the floor without the table.
        QTRY_COMPARE(rig.server.countOf("GET", "/restaurant/floors"), 2);
    }

    // `sent` is the exact body of the POST, and empty means that the dialog must refuse. `error`
    // is the message on the port field, which is why the blank name row expects none.
    void stationEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("error");
        // An empty host is allowed and stands for a station without a printer. The cleared port
        // falls back to 9100.
        QTest::newRow("no printer, port left empty") << "Grill" << "" << "" << R"({"name":"Grill","printerHost":"","printerPort":9100})" << "";
        QTest::newRow("printer") << " Bar 2 " << " 10.0.0.7 " << "9100" << R"({"name":"Bar 2","printerHost":"10.0.0.7","printerPort":9100})" << "";
        QTest::newRow("another port") << "Pass" << "10.0.0.8" << "9101" << R"({"name":"Pass","printerHost":"10.0.0.8","printerPort":9101})" << "";
        QTest::newRow("port not a number") << "Grill" << "10.0.0.7" << "91a0" << "" << "The port is a whole number from 1 to 65535";
        // A whole number can still be refused: 70000 is above 65535, the highest port.
        QTest::newRow("port out of range") << "Grill" << "10.0.0.7" << "70000" << "" << "The port is a whole number from 1 to 65535";
        QTest::newRow("blank name") << " " << "" << "" << "" << "";
    }
    void stationEditor()
    {
        QFETCH(QString, name);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        ManagerRig rig;
        rig.desk.setFloors("[]");
        // One station without a printer host and one with it, to give both forms of the printer
        // line.
        rig.desk.setStations(R"([{"id":"s1","name":"Kitchen","printerHost":"","printerPort":9100},)"
                             R"({"id":"s2","name":"Bar","printerHost":"10.0.0.7","printerPort":9100}])");
        rig.open();
        QTRY_VERIFY(rig.ready());
        rig.press(rig.navigator.top(), "restaurantView_stations");
        // The lines are compared in order, so this also checks that the stations appear as the
        // server listed them.
        QCOMPARE(rig.texts("stationPrinter"),
                 (QStringList{QStringLiteral("No printer — shows on Kitchen Display only"),
                              QStringLiteral("Printer 10.0.0.7:9100")}));
        rig.press(rig.navigator.top(), "addStation");
        ui::DialogFrame *d = rig.dialog("stationDialog");
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("printerPort"))->text(), QStringLiteral("9100"));
        rig.type(d, "stationName", name);
        rig.type(d, "printerHost", host);
        rig.type(d, "printerPort", port);
        rig.press(d, "saveStation");
        if (sent.isEmpty()) {
            QTest::qWait(30);
            QVERIFY(d->isVisible());
            QCOMPARE(rig.server.countOf("POST", "/restaurant/stations"), 0);
            QCOMPARE(d->findChild<ui::FormField *>(QStringLiteral("printerPortField"))->error().value_or(QString()),
                     error);
            return;
        }
        QTRY_VERIFY(!rig.dialog("stationDialog"));
        QCOMPARE(QString::fromStdString(rig.server.requestsTo("POST", "/restaurant/stations").at(0).body), sent);
        QTRY_COMPARE(rig.server.countOf("GET", "/restaurant/stations"), 2);
    }

    // The id holds a slash on purpose: put into the path as it is, it would split into two
    // segments.
    void stationEditedAndRemoved()
    {
        ManagerRig rig;
        rig.desk.setFloors("[]");
        rig.desk.setStations(R"([{"id":"s/1","name":"Bar","printerHost":"10.0.0.7","printerPort":9101}])");
        RestaurantManager *m = rig.open();
        QTRY_VERIFY(rig.ready());
        rig.press(rig.navigator.top(), "restaurantView_stations");
        // With a single station there is one such button to find, so the name alone is enough.
        rig.press(rig.navigator.top(), "editStation");
        ui::DialogFrame *d = rig.dialog("stationDialog");
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Edit station"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("printerHost"))->text(), QStringLiteral("10.0.0.7"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("printerPort"))->text(), QStringLiteral("9101"));
        // Saved without typing anything, so the request depends only on what the dialog was filled
        // with.
        rig.press(d, "saveStation");
        QTRY_VERIFY(!rig.dialog("stationDialog"));
        const auto put = rig.server.requestsTo("PUT", "/restaurant/stations/s/1");
        QCOMPARE(put.size(), size_t(1));
        // requestsTo() matched the path with its plain slash, while the raw path shows what was
        // sent: the slash inside the id as %2F.
        QCOMPARE(put.at(0).rawPath, std::string("/restaurant/stations/s%2F1"));
        // The save sets off a reload, so the delete button is looked for once the page is back.
        QTRY_VERIFY(rig.ready());
        rig.press(rig.navigator.top(), "deleteStation");
        QTRY_VERIFY(openConfirm(m));
        QCOMPARE(openConfirm(m)->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                 QStringLiteral("Remove station \"Bar\"?"));
        QVERIFY(answerConfirm(m, true));
        QTRY_COMPARE(rig.server.countOf("DELETE", "/restaurant/stations/s/1"), 1);
    }

    // Two ways for the load to fail: the server answers with an error, and the server does not
    // answer at all.
    void failedLoadOffersRetry()
    {
        ManagerRig rig;
        rig.desk.setFloors(kOneFloor);
        // Only the stations fail while the floors are answered, yet the whole panel has to show
        // the failed page.
        rig.server.reply("GET", "/restaurant/stations", Reply::json(R"({"error":"Stations are resting."})", 503));
        rig.open();
        QTRY_COMPARE(rig.showing(), QStringLiteral("restaurantFailed"));
        QVERIFY(rig.texts("emptyStateMessage").contains(QStringLiteral("Stations are resting.")));
        // The good answer has to be in place before "Retry" is pressed, since that press sends the
        // reads again.
        rig.server.reply("GET", "/restaurant/stations", Reply::json("[]"));
        rig.press(rig.navigator.top()->findChild<QWidget *>(QStringLiteral("restaurantFailed")), "emptyStateAction");
        QTRY_COMPARE(rig.showing(), QStringLiteral("restaurantContent"));
        QCOMPARE(rig.chip(QStringLiteral("f1")), QStringLiteral("Main  (1)"));

        // A second rig with its own server and client, so nothing set for the first one carries
        // over.
        ManagerRig unanswered;
        // Keeps a read without an answer well inside the five seconds that QTRY_COMPARE waits by
        // default.
        unanswered.client.setTimeout(std::chrono::milliseconds(300));
        unanswered.server.reply("GET", "/restaurant/floors", Reply::drop());
        unanswered.desk.setStations("[]");
        unanswered.open();
        QTRY_COMPARE(unanswered.showing(), QStringLiteral("restaurantFailed"));
        // With no answer there is no server text to show, so the message is the app's own, led by
        // "Could not load:". The server's text above was shown by itself.
        QVERIFY(unanswered.texts("emptyStateMessage")
                    .contains(QStringLiteral("Could not load: No connection to the server.")));
    }

    void closedWhileItsReadsHang()
    {
        ManagerRig rig;
        rig.server.reply("GET", "/restaurant/floors", Reply::hang());
        rig.server.reply("GET", "/restaurant/stations", Reply::hang());
        rig.open();
        // Waits until the read has reached the server; closing sooner would not test a request
        // under way.
        QTRY_COMPARE(rig.server.countOf("GET", "/restaurant/floors"), 1);
        rig.closeTop();
        QTest::qWait(30);
        // The two reads from opening and nothing after them. The rig's destructor then releases
        // the hung replies, so they come in after the panel was closed.
        QCOMPARE(rig.server.requests().size(), size_t(2));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included below
// it.
QTEST_MAIN(TestRestaurantManager)
#include "tst_restaurant_manager.moc"
