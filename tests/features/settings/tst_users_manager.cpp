// The "Users" tab against the in-process stand-in: the list as received,
// failed loads with their texts and "Retry", the dialog's entries, shown
// fields and bodies for an administrator, a cleaner and a waitress, the
// messages that block a save, an edit that sends back what it read (the
// cap as its shortest decimal, a branch not loaded, no password unless
// typed), a refused save that keeps the dialog, the tab reached through its
// route, and the tab closed while its requests hang.
#include "features/settings/settings_routes.h"
#include "features/settings/users/users_manager.h"

#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/record_list_view.h"

#include "screen_shot.h"
#include "settings_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>

using namespace tandivo;
using namespace tandivo::test;
using settings::UsersManager;

namespace {

// One user for each way a record can read. Ama has no optional field, Kofi is inactive, Efua has a
// position beside her role, and Yaw has an empty position, a cap sent as a string and a branch id
// that kBranches does not hold. The tests pick them by row, so the order matters: row 1 is Kofi
// and row 3 is Yaw.
const std::string kUsers =
    R"([{"id":"u1","name":"Ama Owusu","email":"ama@shop.gh","role":"ADMIN"},)"
    R"({"id":"u2","name":"Kofi","email":"kofi@shop.gh","role":"MANAGER","active":false},)"
    R"({"id":"u3","name":"Efua","email":"efua@shop.gh","role":"CASHIER","position":"Waitress"},)"
    R"({"id":"u4","name":"Yaw","email":"yaw@shop.gh","role":"CASHIER","position":"","maxDiscountPct":"12.5",)"
    R"("branchId":"br-gone","canRefund":false}])";
// "br-gone", the branch of user u4, must stay out of this list: the edit test relies on a stored
// branch that the dialog cannot offer.
const std::string kBranches = R"([{"id":"br-1","name":"Accra Main"},{"id":"br-2","name":"Kumasi"}])";

// Brings up a signed-in administrator with loaded shop settings before the page opens. The helpers
// find widgets by object name, so renaming a widget in the screen breaks them at run time, not at
// compile time.
struct UsersRig : ScreenRig
{
    explicit UsersRig(const char *businessType = "retail")
    {
        // The token and the stored user must be in place before restore(), which is what turns
        // them into a session.
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        // The answer is set before load() asks for it. The business type is the one setting that
        // varies between tests.
        server.reply("GET", "/settings",
                     Reply::json(std::string(R"({"shopName":"Makola Mart","businessType":")") + businessType +
                                 "\"}"));
        wait(scope.settings().load());
        // An empty page at the bottom of the navigator, so that closing the manager on top of it
        // leaves a depth of 1.
        navigator.push(new QWidget);
    }
    ~UsersRig()
    {
        // Hung requests are let go first; otherwise the wait below would run its full 10 seconds.
        // Both happen in this body because the client and the server, members of the base, still
        // exist here.
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    ui::RecordListView *list() const { return child<ui::RecordListView>("usersList"); }
    // Sets both answers before the page is made, then waits until the list leaves its loading
    // state. True means only that loading ended: a failed list also returns true, so a test that
    // needs records checks the state itself.
    bool opened(const std::string &users = kUsers, const std::string &branches = kBranches)
    {
        server.reply("GET", "/users", Reply::json(users));
        server.reply("GET", "/branches", Reply::json(branches));
        open<UsersManager>();
        return QTest::qWaitFor([this] { return list()->state() != ui::RecordListView::State::loading; }, 5000);
    }
    QString cell(int row, int column) const
    {
        QAbstractItemModel *m = list()->table()->model();
        return m->data(m->index(row, column)).toString();
    }
    // The dialog of the row (none: "New user").
    ui::DialogFrame *dialogFor(std::optional<int> row = std::nullopt) const
    {
        // The list may be loading again after a save, and a row can be selected only once its
        // records are back. A list that never settles gives null, as does a page on which no
        // dialog appears.
        if (!QTest::qWaitFor([this] { return list()->state() != ui::RecordListView::State::loading; }, 5000))
            return nullptr;
        if (row) {
            // The row is zero-based and must be selected before the click, since "editUser" acts
            // on the selection.
            list()->table()->selectRow(*row);
            child<QPushButton>("editUser")->click();
        } else {
            child<QPushButton>("newUser")->click();
        }
        return navigator.top()->findChild<ui::DialogFrame *>(QStringLiteral("usersDialog"));
    }
    static QLineEdit *edit(ui::DialogFrame *d, const char *name)
    {
        return d->findChild<QLineEdit *>(QLatin1String(name));
    }
    static void type(ui::DialogFrame *d, const char *name, const QString &text)
    {
        // Clearing first makes the typed text replace what was there. An empty text therefore
        // leaves an empty field, which the "no e-mail" and "no password" rows need.
        edit(d, name)->clear();
        QTest::keyClicks(edit(d, name), text);
    }
    static void choose(ui::DialogFrame *d, const char *combo, const QString &label)
    {
        auto *box = d->findChild<QComboBox *>(QLatin1String(combo));
        const int index = box->findText(label);
        // A label the combo does not offer fails the test with that label as the message, and the
        // choice stays as it was.
        QVERIFY2(index >= 0, qPrintable(label));
        box->setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // it is emitted by hand to let the dialog react as it would to a click.
        Q_EMIT box->activated(index);
    }
    static QCheckBox *box(ui::DialogFrame *d, const char *name)
    {
        return d->findChild<QCheckBox *>(QLatin1String(name));
    }
    // Whether the named control shows in the dialog (its row not hidden).
    static bool shows(ui::DialogFrame *d, const char *name)
    {
        // Visibility is asked relative to the dialog, so only hiding inside the dialog counts, not
        // whether the window itself is on screen. A control that does not exist counts as not
        // shown.
        QWidget *w = d->findChild<QWidget *>(QLatin1String(name));
        return w && w->isVisibleTo(d);
    }
    static QString error(ui::DialogFrame *d, const char *field)
    {
        // The message label is named after its field: "userEmail" has "userEmailError". A hidden
        // label gives an empty text even if an old message is still in it.
        auto *line = d->findChild<QLabel *>(QLatin1String(field) + QStringLiteral("Error"));
        return line && line->isVisibleTo(d) ? line->text() : QString();
    }
    static void save(ui::DialogFrame *d) { d->findChild<QPushButton *>(QStringLiteral("saveUser"))->click(); }
    boost::json::object sent(const char *method, const std::string &path) const
    {
        // Takes the latest matching request. At least one must have arrived, so callers wait on
        // countOf() first.
        return server.requestsTo(method, path).back().json().as_object();
    }
    // Every label text on the page on top, "|"-joined.
    QString shownTexts() const
    {
        QStringList out;
        // isVisible() is false for a label whose parent is hidden, so texts of a list state that
        // is not on screen are left out.
        for (QLabel *l : navigator.top()->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                out << l->text();
        return out.join(QLatin1Char('|'));
    }
};

} // namespace

// Each test builds its own rig with its own server answers, so the tests share no state and can
// run alone or in any order. A slot ending in "_data" supplies the rows for the slot of the same
// name.
class TestUsersManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theListAsReceived()
    {
        UsersRig rig;
        QVERIFY(rig.opened());
        // Checked apart from opened(), which is also satisfied by a failed load.
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.child<QLabel>("usersCount")->text(), QStringLiteral("4 user(s)"));
        // The third column shows the position if there is one and the role otherwise: Efua is a
        // CASHIER with position "Waitress" and reads "Waitress", while Yaw's empty position falls
        // back to "Cashier". Without an "active" field a user counts as active.
        const QStringList rows[] = {{"Ama Owusu", "ama@shop.gh", "Admin"},
                                    {"Kofi (inactive)", "kofi@shop.gh", "Manager"},
                                    {"Efua", "efua@shop.gh", "Waitress"},
                                    {"Yaw", "yaw@shop.gh", "Cashier"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(rig.cell(r, c), rows[r][c]);
        // The users first, then the branches.
        const std::vector<RecordedRequest> sent = rig.server.requests();
        // Counted from the end, because the rig has already asked for /settings before the page
        // opened.
        QCOMPARE(sent.back().path, std::string("/branches"));
        QCOMPARE(sent.at(sent.size() - 2).path, std::string("/users"));
    }

    void failedLoads_data()
    {
        // "how" selects which answer goes wrong, and "message" must appear somewhere among the
        // visible labels.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << "403" << "Managers only.";
        // With no answer there is no error text to quote, so the page uses its own words. The
        // other two rows show the server's text as it came.
        QTest::newRow("no answer") << "drop" << "Could not load users: No connection to the server.";
        // The users do arrive here, yet the refused branches fail the whole load.
        QTest::newRow("branches refused") << "branches" << "Not found.";
    }
    void failedLoads()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        UsersRig rig;
        rig.server.reply("GET", "/branches", Reply::json(kBranches));
        if (how == "403")
            rig.server.reply("GET", "/users", Reply::json(R"({"error":"Managers only."})", 403));
        else if (how == "drop")
            rig.server.reply("GET", "/users", Reply::drop());
        else {
            rig.server.reply("GET", "/users", Reply::json(kUsers));
            // Takes the place of the good /branches answer set above, so that only the second
            // request of the load is refused.
            rig.server.reply("GET", "/branches", Reply::json(R"({"error":"Not found."})", 404));
        }
        rig.open<UsersManager>();
        // Only a lost connection puts the list in the offline state; a refusal by the server is a
        // failed load.
        QTRY_COMPARE(rig.list()->state(), how == "drop" ? ui::RecordListView::State::offline
                                                        : ui::RecordListView::State::failed);
        QVERIFY(rig.shownTexts().contains(message));
        // Nothing to add to or change while nothing was read.
        rig.server.reply("GET", "/users", Reply::json(kUsers));
        // The good answers must be in place before the button is pressed, since the press starts
        // the new load at once.
        rig.server.reply("GET", "/branches", Reply::json(kBranches));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        QTRY_COMPARE(rig.list()->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.child<QLabel>("usersCount")->text(), QStringLiteral("4 user(s)"));
    }

    // An administrator, a cleaner and a waitress made in a hotel: the fields
    // each shows and the body each sends.
    void newUsersOfAHotel_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown"); // the rights rows and the cap that show
        // Compared as raw text, so the order of the keys and the way numbers are written are part
        // of what is checked.
        QTest::addColumn<QString>("body");
        // For an administrator no rights row shows, and the body carries every right as true and
        // no cap, although the test typed 7.5 and unticked the refund right before choosing the
        // entry.
        QTest::newRow("administrator")
            << "Owner / Admin" << ""
            << R"({"name":"Abena","email":"abena@shop.gh","role":"ADMIN","position":null,"branchId":"br-2",)"
               R"("canPrintOrders":true,"canRefund":true,"canAdjustStock":true,"maxDiscountPct":null,)"
               R"("password":"secret1"})";
        // A cleaner is stored as role CASHIER with the position beside it. The print right has no
        // row for this entry and goes out as false.
        QTest::newRow("cleaner")
            << "Cleaner" << "refund|stock|cap"
            << R"({"name":"Abena","email":"abena@shop.gh","role":"CASHIER","position":"Cleaner","branchId":"br-2",)"
               R"("canPrintOrders":false,"canRefund":false,"canAdjustStock":true,"maxDiscountPct":7.5,)"
               R"("password":"secret1"})";
        // Here the print row does show, but the test never touches it: the false in the body comes
        // from choosing the entry.
        QTest::newRow("waitress")
            << "Waitress" << "print|refund|stock|cap"
            << R"({"name":"Abena","email":"abena@shop.gh","role":"CASHIER","position":"Waitress","branchId":"br-2",)"
               R"("canPrintOrders":false,"canRefund":false,"canAdjustStock":true,"maxDiscountPct":7.5,)"
               R"("password":"secret1"})";
    }
    void newUsersOfAHotel()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        QFETCH(QString, body);
        UsersRig rig("hotel");
        rig.server.reply("POST", "/users", Reply::json("{}", 201));
        QVERIFY(rig.opened());
        ui::DialogFrame *d = rig.dialogFor();
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("New User"));
        auto *positions = d->findChild<QComboBox *>(QStringLiteral("userPosition"));
        QCOMPARE(positions->count(), 6);
        QCOMPARE(positions->currentText(), QStringLiteral("Receptionist / Cashier"));
        // The active box belongs to an edit only, which is why the expected bodies have no
        // "active" key.
        QVERIFY(!rig.shows(d, "userActive"));
        QCOMPARE(rig.edit(d, "userPassword")->echoMode(), QLineEdit::Password);

        // The spaces around the name are there to be trimmed: the body must hold "Abena".
        rig.type(d, "userName", QStringLiteral(" Abena "));
        rig.type(d, "userEmail", QStringLiteral("abena@shop.gh"));
        rig.type(d, "userPassword", QStringLiteral("secret1"));
        rig.type(d, "userMaxDiscount", QStringLiteral("7.5"));
        // The refund right and the cap are set before the entry is chosen, so that the checks
        // below can tell whether the choice overwrites them.
        rig.box(d, "userCanRefund")->setChecked(false);
        rig.choose(d, "userBranch", QStringLiteral("Kumasi"));
        rig.choose(d, "userPosition", entry);
        QStringList showing;
        // Walked in a fixed order, so the joined result can be compared directly with a row's
        // "print|refund|stock|cap".
        for (const auto &[name, row] : {std::pair{"userCanPrint", "print"}, std::pair{"userCanRefund", "refund"},
                                        std::pair{"userCanAdjustStock", "stock"},
                                        std::pair{"userMaxDiscount", "cap"}})
            if (rig.shows(d, name))
                showing << QString::fromLatin1(row);
        QCOMPARE(showing.join(QLatin1Char('|')), shown);
        // Choosing an entry leaves the refund and stock rights alone.
        QVERIFY(!rig.box(d, "userCanRefund")->isChecked());
        QVERIFY(rig.box(d, "userCanAdjustStock")->isChecked());
        if (entry == "Owner / Admin")
            rig.box(d, "userCanPrint")->setChecked(false); // hidden, and not what is sent

        rig.save(d);
        QTRY_COMPARE(rig.server.countOf("POST", "/users"), 1);
        QCOMPARE(QString::fromStdString(rig.server.requestsTo("POST", "/users").back().body), body);
        // The first GET came from opening the page; the second is the reload that follows a
        // successful save.
        QTRY_COMPARE(rig.server.countOf("GET", "/users"), 2);
        QTRY_VERIFY(!rig.navigator.top()->findChild<ui::DialogFrame *>(QStringLiteral("usersDialog")));
    }

    // The rights read as written: an "&" shows once, never doubled, and marks
    // no shortcut key.
    void rightsReadAsWritten()
    {
        UsersRig rig;
        QVERIFY(rig.opened());
        ui::DialogFrame *d = rig.dialogFor();
        QVERIFY(d);
        QStringList shown;
        for (const char *name : {"userCanPrint", "userCanRefund", "userCanAdjustStock"}) {
            // text() returns the label with its markers, where a literal ampersand is written "&&"
            // and a single one would mark a shortcut. Folding the pairs gives what the user sees:
            // "Can refund && correct" reads "Can refund & correct".
            const QString text = rig.box(d, name)->text();
            QVERIFY2(QKeySequence::mnemonic(text).isEmpty(), qPrintable(text));
            shown << QString(text).replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
        QCOMPARE(shown,
                 QStringList({"Can complete & print orders", "Can refund & correct", "Can adjust stock"}));
        test::shootScreen(rig.navigator.window(), QStringLiteral("settings-new-user"));
    }

    void messagesThatBlockASave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each row spoils one field of a form that is otherwise valid. The cap has two messages:
        // "ten" does not read as a number, while -5 and 150 do but lie outside 0 to 100.
        QTest::newRow("name of spaces") << "userName" << "   " << "Required";
        QTest::newRow("e-mail without at sign") << "userEmail" << "abena.shop.gh" << "Enter a valid email";
        QTest::newRow("no e-mail") << "userEmail" << "" << "Enter a valid email";
        QTest::newRow("five characters") << "userPassword" << "12345" << "Min 6 characters";
        QTest::newRow("no password") << "userPassword" << "" << "Min 6 characters";
        QTest::newRow("cap in words") << "userMaxDiscount" << "ten" << "Enter a number, or leave it empty";
        QTest::newRow("negative cap") << "userMaxDiscount" << "-5" << "Enter a percentage from 0 to 100";
        QTest::newRow("cap over 100") << "userMaxDiscount" << "150" << "Enter a percentage from 0 to 100";
    }
    void messagesThatBlockASave()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        UsersRig rig;
        QVERIFY(rig.opened());
        ui::DialogFrame *d = rig.dialogFor();
        // All required fields get accepted values first, so the only thing that can block the save
        // is the field retyped below. "x@y" is enough for the e-mail check.
        rig.type(d, "userName", QStringLiteral("Abena"));
        rig.type(d, "userEmail", QStringLiteral("x@y"));
        rig.type(d, "userPassword", QStringLiteral("secret1"));
        rig.type(d, qPrintable(field), typed);
        rig.save(d);
        // Read straight after the click without waiting, so the message has to be set during the
        // save itself.
        QCOMPARE(rig.error(d, qPrintable(field)), message);
        QVERIFY(d->isVisible());
        QCOMPARE(rig.edit(d, qPrintable(field))->text(), typed);
        // Leaves time for a request to reach the server; without the pause a count of 0 would
        // prove nothing.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/users"), 0);
    }

    // Saved unchanged, an edit sends back what it read: the cap as read, a
    // branch that was not loaded, the active flag, and no password.
    void anEditSendsWhatItRead()
    {
        UsersRig rig;
        rig.server.reply("PUT", "/users/u4", Reply::json("{}"));
        QVERIFY(rig.opened());
        ui::DialogFrame *d = rig.dialogFor(3);
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Edit User"));
        QCOMPARE(rig.edit(d, "userMaxDiscount")->text(), QStringLiteral("12.5"));
        QCOMPARE(rig.edit(d, "userPassword")->text(), QString());
        // "br-gone" is not among the loaded branches, so the combo can only show "Any". The body
        // below must still carry the stored id, which shows that an untouched combo does not
        // overwrite it.
        QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("userBranch"))->currentText(), QStringLiteral("Any"));
        QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("userPosition"))->currentText(), QStringLiteral("Cashier"));
        QVERIFY(rig.shows(d, "userActive"));
        // The record has no "active" field, and a missing flag reads as true.
        QVERIFY(rig.box(d, "userActive")->isChecked());
        QVERIFY(!rig.box(d, "userCanRefund")->isChecked());
        rig.save(d);
        QTRY_COMPARE(rig.server.countOf("PUT", "/users/u4"), 1);
        // The cap came as the string "12.5" and goes back as the number 12.5, and the empty
        // position goes back as null. The print and stock rights were missing in the record and
        // are sent as true. The untouched password field adds no key.
        QCOMPARE(rig.server.requestsTo("PUT", "/users/u4").back().body,
                 std::string(R"({"name":"Yaw","email":"yaw@shop.gh","role":"CASHIER","position":null,)"
                             R"("branchId":"br-gone","canPrintOrders":true,"canRefund":false,"canAdjustStock":true,)"
                             R"("maxDiscountPct":12.5,"active":true})"));
        QTRY_COMPARE(rig.server.countOf("GET", "/users"), 2);

        // A password shorter than six is refused; a typed one is sent as typed.
        ui::DialogFrame *again = rig.dialogFor(1);
        // Row 1 is Kofi, the one inactive user, so here the box must start unticked.
        QVERIFY(!rig.box(again, "userActive")->isChecked());
        rig.type(again, "userPassword", QStringLiteral("12345"));
        rig.save(again);
        QCOMPARE(rig.error(again, "userPassword"), QStringLiteral("Min 6 characters"));
        rig.server.reply("PUT", "/users/u2", Reply::json("{}"));
        // The trailing space is deliberate: unlike the name, a password is not trimmed.
        rig.type(again, "userPassword", QStringLiteral("new pass "));
        rig.box(again, "userActive")->setChecked(true);
        rig.save(again);
        QTRY_COMPARE(rig.server.countOf("PUT", "/users/u2"), 1);
        const boost::json::object body = rig.sent("PUT", "/users/u2");
        QCOMPARE(body.at("password"), boost::json::value("new pass "));
        QCOMPARE(body.at("active"), boost::json::value(true));
        // An untouched role has to survive the edit, even while other fields change.
        QCOMPARE(body.at("role"), boost::json::value("MANAGER"));
    }

    void withoutBranchesTheStoredOneIsKept()
    {
        UsersRig rig;
        rig.server.reply("PUT", "/users/u4", Reply::json("{}"));
        QVERIFY(rig.opened(kUsers, "[]"));
        ui::DialogFrame *d = rig.dialogFor(3);
        // With no branches loaded the dialog has no branch combo at all, so the id in the body can
        // only come from the record that was read.
        QVERIFY(!d->findChild<QComboBox *>(QStringLiteral("userBranch")));
        rig.save(d);
        QTRY_COMPARE(rig.server.countOf("PUT", "/users/u4"), 1);
        QCOMPARE(rig.sent("PUT", "/users/u4").at("branchId"), boost::json::value("br-gone"));
    }

    void aRefusedSaveKeepsTheDialog()
    {
        UsersRig rig;
        rig.server.reply("POST", "/users", Reply::json(R"({"error":"Another user has this e-mail address."})", 409));
        QVERIFY(rig.opened());
        ui::DialogFrame *d = rig.dialogFor();
        rig.type(d, "userName", QStringLiteral("Abena"));
        rig.type(d, "userEmail", QStringLiteral("ama@shop.gh"));
        rig.type(d, "userPassword", QStringLiteral("secret1"));
        rig.save(d);
        QTRY_COMPARE(rig.server.countOf("POST", "/users"), 1);
        // Looked up under the dialog, because the refusal has to show there and not on the page
        // behind it.
        QTRY_VERIFY(SnackBar::current(d));
        QCOMPARE(SnackBar::current(d)->text(), QStringLiteral("Another user has this e-mail address."));
        QVERIFY(d->isVisible());
        QCOMPARE(rig.edit(d, "userName")->text(), QStringLiteral("Abena"));
        QCOMPARE(rig.edit(d, "userPassword")->text(), QStringLiteral("secret1"));
        // Only a successful save reloads the list, so the count stays at the one load from
        // opening.
        QCOMPARE(rig.server.countOf("GET", "/users"), 1);
        // One press is one request.
        QVERIFY(d->findChild<QPushButton *>(QStringLiteral("saveUser"))->isEnabled());
    }

    void theTabShowsTheManager()
    {
        SettingsRig rig;
        // The routes have to be registered before the settings page opens, because the tab is
        // reached through them.
        settings::registerSettingsRoutes(rig.routes());
        rig.server.reply("GET", "/users", Reply::json(kUsers));
        rig.server.reply("GET", "/branches", Reply::json(kBranches));
        QVERIFY(rig.openWith());
        rig.chooseTab("users");
        QTRY_VERIFY(rig.maybeChild<UsersManager>("usersManager"));
        QTRY_COMPARE(rig.child<ui::RecordListView>("usersList")->state(), ui::RecordListView::State::records);
        // Chosen again, the tab is made anew and reads again.
        rig.chooseTab("business");
        rig.chooseTab("users");
        // Two loads in all: one from the first choice of the tab and one from the second, so
        // nothing is kept from the earlier manager.
        QTRY_COMPARE(rig.server.countOf("GET", "/users"), 2);
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the users") << "GET /users";
        QTest::newRow("the branches") << "GET /branches";
        QTest::newRow("the save") << "POST /users";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, hanging);
        UsersRig rig;
        rig.server.reply("GET", "/users", Reply::json(kUsers));
        rig.server.reply("GET", "/branches", Reply::json(kBranches));
        // Each row names a request as method and path, "POST /users" for instance, split here to
        // script the hang and later to count it.
        const QStringList request = hanging.split(' ');
        rig.server.reply(request[0].toStdString(), request[1].toStdString(), Reply::hang());
        rig.open<UsersManager>();
        // The save can hang only after the list has loaded and a valid form was filled in; the
        // other two rows hang while the page is still loading.
        if (hanging == "POST /users") {
            QTRY_COMPARE(rig.list()->state(), ui::RecordListView::State::records);
            ui::DialogFrame *d = rig.dialogFor();
            rig.type(d, "userName", QStringLiteral("Abena"));
            rig.type(d, "userEmail", QStringLiteral("a@b"));
            rig.type(d, "userPassword", QStringLiteral("secret1"));
            rig.save(d);
        }
        // The request must have reached the server before the page closes, or the test would not
        // cover a request under way.
        QTRY_COMPARE(rig.server.countOf(request[0].toStdString(), request[1].toStdString()), 1);
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        QTest::qWait(50);
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // Nothing new is asked (Qt itself may send a dropped GET once more).
        const std::vector<RecordedRequest> all = rig.server.requests();
        // Whatever arrived after the close may only be a repeat of the hanging request. A reload
        // or the second half of a load would have another path or method and fail here.
        for (size_t i = sent; i < all.size(); ++i)
            QCOMPARE(all[i].method + " " + all[i].path, hanging.toStdString());
        // Only the rig's empty page is left, and the late answer must not put a message on the
        // navigator.
        QCOMPARE(rig.navigator.depth(), 1);
        QVERIFY(!SnackBar::current(&rig.navigator));
    }
};

// The test class is declared in this .cpp, so its meta-object code has to be included after it;
// without that line the program does not link.
QTEST_MAIN(TestUsersManager)
#include "tst_users_manager.moc"
