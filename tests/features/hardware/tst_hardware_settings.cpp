// The device settings screen on real widgets: each control saves its "hw."
// key at once, what it shows for odd saved values, and the test buttons with
// their messages and busy state.
#include "fake_serial_writer.h"
#include "fake_spooler.h"
#include "features/hardware/hardware_settings_screen.h"
#include "platform/preferences.h"
#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/devices/hardware_profile_store.h"
#include "services/devices/printer_choice.h"
#include "services/devices/printer_choices.h"
#include "services/scope/app_scope.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "task_wait.h"
#include "test_home.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::devices;
using namespace tandivo::hardware;
using tandivo::test::wait;

namespace {

// The screen over a real preference file, a spooler and a serial writer double.
struct Fixture
{
    // The order of these members matters: each is built from ones above it. Destruction runs
    // backwards, so window, and the screen inside it, goes before the scope, devices, store and
    // doubles that the screen uses.
    test::TestHome home;
    platform::SettingsPreferences prefs{home.preferencesFile()};
    HardwareProfileStore store{prefs};
    test::FakeSpooler spooler;
    test::FakeSerialWriter serial;
    platform::RecordingUrlLauncher launcher;
    Devices devices{store, spooler, serial, launcher};
    AppScope scope{{.hardware = &store, .devices = &devices}, {}};
    QWidget window;
    // Owned by window, which becomes its parent through the layout. A test may delete it early, as
    // the widget then leaves its parent, but must set this to null.
    HardwareSettingsScreen *screen = nullptr;

    // before edits the preferences ahead of the first load, so the screen starts from those saved
    // values. With load false the store stays unloaded and the screen is seen in its waiting
    // state.
    explicit Fixture(bool load = true, std::function<void(platform::Preferences &)> before = {})
    {
        // Given out of alphabetical order, so the sorted entries the tests expect cannot come from
        // the spooler's own order.
        spooler.setPrinters({"POS-80", "HP LaserJet"});
        serial.portList = {"ttyS0", "ttyUSB0"};
        if (before) {
            before(prefs);
            prefs.sync();
        }
        if (load)
            wait(store.load());
        auto *layout = new QVBoxLayout(&window);
        screen = new HardwareSettingsScreen(scope);
        layout->addWidget(screen);
        window.resize(700, 1400);
        window.show();
        // Showing the screen lists the printers.
        settle();
    }
    // Runs while the members still exist, so tasks already handed to the device threads finish
    // before the spooler and serial doubles are destroyed.
    ~Fixture() { settle(); }

    // Waits until what the screen asked of the device threads has come back.
    void settle()
    {
        // An empty task goes to each device and is waited for. This relies on a device running its
        // tasks in the order they were asked, so that earlier ones are done when the empty one
        // returns.
        wait(devices.print<bool>([](Spooling &) { return true; }));
        wait(devices.serial<bool>([](platform::SerialWriter &) { return true; }));
    }

    // Looks up a control by object name and type. A missing name or a wrong type ends the whole
    // test program with the name in the message, so callers use the result without a null check.
    // screen must still exist.
    template <typename T> T *find(const QString &name) const
    {
        T *w = screen->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QComboBox *box(const QString &name) const { return find<QComboBox>(name); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }

    // What the preference file holds now, read afresh.
    QVariant stored(const QString &key) const
    {
        return QSettings(home.preferencesFile(), QSettings::IniFormat).value(key);
    }
    // Tells a key that was removed from one saved with an empty value, which stored() alone would
    // not show clearly.
    bool storedHas(const QString &key) const
    {
        return QSettings(home.preferencesFile(), QSettings::IniFormat).contains(key);
    }

    QStringList items(const QString &name) const
    {
        QStringList texts;
        for (int i = 0; i < box(name)->count(); ++i)
            texts << box(name)->itemText(i);
        return texts;
    }

    // Null while no message is shown, so tests wait for it as the sign that a device test has
    // reported back.
    SnackBar *snack() const { return SnackBar::current(screen); }
};

// Picks an entry the way a user does: opens the list and clicks the entry.
void choose(QComboBox *box, const QString &text)
{
    // Listed entries come from the device threads: on a loaded machine they may land later.
    QTRY_VERIFY2(box->findText(text) >= 0, qPrintable(text));
    // Looked up only after the wait, since a listing that lands late can move the entries.
    const int i = box->findText(text);
    box->showPopup();
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(i, box->modelColumn());
    view->scrollTo(index);
    // Clicks the middle of the visible part. An entry on rows 95 to 114 of a viewport 100 high has
    // its middle at 104, out of reach; clipped to rows 95 to 99, it is clicked at 97.
    const QPoint at = view->visualRect(index).intersected(view->viewport()->rect()).center();
    // The popup marks the entry under the pointer on a move, and the click then takes the marked
    // entry.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The list must be closed before the test goes on, or the next click could land in the popup.
    QTRY_VERIFY(!view->isVisible());
}

// A click near the left edge: on the box of a check box, within any button.
void click(QAbstractButton *b)
{
    // A click on a hidden or disabled button would do nothing and make a later check fail for no
    // clear reason. A failed check here leaves just this helper; the test is marked as failed but
    // its next lines still run.
    QVERIFY(b->isVisible());
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

} // namespace

// Each test builds its own Fixture, so no saved value, printer or message passes from one to the
// next. Saves are checked in the preference file as well as on screen. Device work finishes on
// other threads, so tests either settle the fixture or use the QTRY checks before they look at its
// results.
class TestHardwareSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsOnlyASpinnerUntilLoaded()
    {
        // The store is not loaded yet, so the screen has no profile to show and must not have
        // built any combo box.
        Fixture f(false);
        QVERIFY(f.screen->findChild<Spinner *>()->isVisible());
        QVERIFY(!f.screen->findChild<QComboBox *>());
        wait(f.store.load());
        // The same screen object must switch from spinner to controls when the store loads; it is
        // not opened again.
        QVERIFY(!f.screen->findChild<Spinner *>()->isVisible());
        QCOMPARE(f.find<QLabel>("deviceId")->text(), "Device " + f.store.profile()->deviceId);
        // The id can be marked with the mouse, so a user can copy it.
        QVERIFY(f.find<QLabel>("deviceId")->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The printers and ports were listed, off the interface thread, when
        // the screen was first shown: on a loaded machine they may land later.
        QTRY_COMPARE(f.items("receiptPrinter"), (QStringList{"Automatic", "HP LaserJet", "POS-80"}));
        QTRY_COMPARE(f.items("polePort"), (QStringList{"ttyS0", "ttyUSB0"}));
    }

    void eachControlRewritesItsKeyAtOnce_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        // choice is the text the user sees and stored is what the file must hold. They can differ:
        // the long LED price display entry is saved as "plain".
        QTest::newRow("receipt printer") << "receiptPrinter"
                                         << "POS-80"
                                         << "hw.receiptPrinter" << QVariant("POS-80");
        QTest::newRow("label printer") << "labelPrinter"
                                       << "HP LaserJet"
                                       << "hw.labelPrinter" << QVariant("HP LaserJet");
        QTest::newRow("copies") << "receiptCopies"
                                << "3"
                                << "hw.receiptCopies" << QVariant(3);
        QTest::newRow("drawer pin") << "drawerPin"
                                    << "5"
                                    << "hw.drawerPin" << QVariant(5);
        QTest::newRow("pole port listed") << "polePort"
                                          << "ttyUSB0"
                                          << "hw.polePort" << QVariant("ttyUSB0");
        QTest::newRow("pole speed") << "poleBaud"
                                    << "19200"
                                    << "hw.poleBaud" << QVariant(19200);
        QTest::newRow("display type") << "poleProtocol"
                                      << "LED price display / unknown — plain text"
                                      << "hw.poleProtocol" << QVariant("plain");
    }
    void eachControlRewritesItsKeyAtOnce()
    {
        QFETCH(QString, control);
        QFETCH(QString, choice);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        // The drawer and pole controls are hidden while their switches are off, and choose needs a
        // box whose list can be opened.
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.drawerEnabled"), true);
            p.setValue(QStringLiteral("hw.poleEnabled"), true);
        });
        QSignalSpy saved(&f.store, &HardwareProfileStore::profileChanged);
        choose(f.box(control), choice);
        // One pick gives one save. A second signal would mean that showing the saved profile again
        // had set off another save.
        QCOMPARE(saved.count(), 1);
        // Compared as text because an INI file has no number type: the number 3 may come back as
        // the string "3".
        QCOMPARE(f.stored(key).toString(), stored.toString());
        // Every key is rewritten on a save; the screen shows the saved value.
        QVERIFY(f.storedHas(QStringLiteral("hw.posTileSize")));
        QCOMPARE(f.box(control)->currentText(), choice);
    }

    void switchesSegmentsAndAutomatic()
    {
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.receiptPrinter"), QStringLiteral("POS-80"));
        });
        choose(f.box("receiptPrinter"), "Automatic");
        // Automatic is saved by removing the key, not by writing an empty name, and the profile
        // then holds no printer at all.
        QVERIFY(!f.storedHas(QStringLiteral("hw.receiptPrinter")));
        QCOMPARE(f.store.profile()->receiptPrinter, std::nullopt);

        auto *drawer = f.find<QCheckBox>("drawerEnabled");
        QVERIFY(!f.button("testPin2")->isVisible());
        click(drawer);
        QCOMPARE(f.stored("hw.drawerEnabled").toBool(), true);
        QVERIFY(f.button("testPin2")->isVisible());
        // The drawer choice is three checkable buttons, found in the order they were made. The
        // first is the one checked when nothing is saved, and picking another must release it.
        const QList<QPushButton *> segments = f.find<QWidget>("drawerFires")->findChildren<QPushButton *>();
        QCOMPARE(segments.size(), 3);
        QVERIFY(segments[0]->isChecked());
        click(segments[1]);
        QCOMPARE(f.stored("hw.drawerFires").toString(), QStringLiteral("every_sale"));
        QVERIFY(segments[1]->isChecked() && !segments[0]->isChecked());
        // Picked here so that, with the second segment, there are two chosen values to find again
        // after the drawer is switched off.
        choose(f.box("drawerPin"), "5");
        // Off hides the details and keeps their values.
        click(drawer);
        QCOMPARE(f.stored("hw.drawerEnabled").toBool(), false);
        QVERIFY(!f.button("testPin2")->isVisible());
        QVERIFY(!f.find<QWidget>("drawerFires")->isVisible());
        QCOMPARE(f.stored("hw.drawerFires").toString(), QStringLiteral("every_sale"));
        QCOMPARE(f.stored("hw.drawerPin").toInt(), 5);

        auto *pole = f.find<QCheckBox>("poleEnabled");
        QVERIFY(!f.box("polePort")->isVisible());
        // Changed after the fixture has settled, so no listing is reading it. COM3 can reach the
        // box only through a new listing made when the display is switched on.
        f.serial.portList = {"COM3", "ttyUSB0"};
        click(pole);
        QCOMPARE(f.stored("hw.poleEnabled").toBool(), true);
        QVERIFY(f.box("polePort")->isVisible());
        QCOMPARE(f.items("polePort"), (QStringList{"COM3", "ttyUSB0"}));
    }

    void aMissingPrinterIsMarked_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("receiptItems");
        QTest::addColumn<QStringList>("labelItems");
        // The label printer has nothing saved, so its list gets no "not found" entry. The mark
        // belongs to the box whose saved printer is missing.
        QTest::newRow("others installed")
            << QStringList{"POS-80", "HP LaserJet"}
            << QStringList{"Automatic", "Gone Printer  (not found)", "HP LaserJet", "POS-80"}
            << QStringList{"Automatic", "HP LaserJet", "POS-80"};
        // With no printer installed the saved name must still be offered, or the box could not
        // show what is saved.
        QTest::newRow("none installed")
            << QStringList{} << QStringList{"Automatic", "Gone Printer  (not found)"}
            << QStringList{"Automatic"};
    }
    void aMissingPrinterIsMarked()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, receiptItems);
        QFETCH(QStringList, labelItems);
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.receiptPrinter"), QStringLiteral("Gone Printer"));
        });
        f.settle(); // the first listing is in before the refresh asks again
        // The saved printer stays the same while the installed ones change, so the refresh has to
        // rebuild both lists around it.
        f.spooler.setPrinters(installed);
        click(f.find<QToolButton>("refreshPrinters"));
        f.settle();
        QCOMPARE(f.items("receiptPrinter"), receiptItems);
        // The missing printer stays selected after the refresh; the box does not slip back to
        // Automatic.
        QCOMPARE(f.box("receiptPrinter")->currentText(), QStringLiteral("Gone Printer  (not found)"));
        QCOMPARE(f.items("labelPrinter"), labelItems);
        QCOMPARE(f.box("labelPrinter")->currentText(), QStringLiteral("Automatic"));
    }

    void printerChoicesAreSortedAndMarked()
    {
        // Sorting is by character code, capitals first: B is 66, a is 97 and b is 98, which gives
        // Automatic, B, a, b. Names that differ in case alone stay separate, and a is installed,
        // so no "not found" entry is added and the count is 4.
        const QList<PrinterChoice> c = printerChoices({"b", "B", "a"}, QStringLiteral("a"));
        QCOMPARE(c.size(), 4);
        QCOMPARE(c[0], (PrinterChoice{std::nullopt, "Automatic"}));
        QCOMPARE(c[1].label, QStringLiteral("B"));
        QCOMPARE(c[2].label, QStringLiteral("a"));
        QCOMPARE(indexOfPrinter(c, QStringLiteral("a")), 2);
        // An empty name and no name at all both select Automatic, the entry at 0.
        QCOMPARE(indexOfPrinter(c, QString()), 0);
        QCOMPARE(indexOfPrinter(c, std::nullopt), 0);
    }

    void oddSavedValuesAreShownWithoutRewriting()
    {
        Fixture f(true, [](platform::Preferences &p) {
            // Out of the range the box offers: 7 is shown as 5, the highest entry, while the file
            // keeps 7 until the user picks something. The later pick of 2 is what replaces it.
            p.setValue(QStringLiteral("hw.receiptCopies"), 7);
            p.setValue(QStringLiteral("hw.poleEnabled"), true);
            p.setValue(QStringLiteral("hw.polePort"), QStringLiteral("COM9"));
        });
        QCOMPARE(f.box("receiptCopies")->currentText(), QStringLiteral("5"));
        QCOMPARE(f.stored("hw.receiptCopies").toInt(), 7);
        // A port this machine does not list still shows, and the tests can use it.
        QCOMPARE(f.box("polePort")->currentText(), QStringLiteral("COM9"));
        // COM9 is shown as the text of the box without becoming an entry, so the list still tells
        // which ports the machine has.
        QCOMPARE(f.items("polePort"), (QStringList{"ttyS0", "ttyUSB0"}));
        QVERIFY(f.button("testDisplay")->isEnabled());
        QVERIFY(f.button("clearDisplay")->isEnabled());
        choose(f.box("receiptCopies"), "2");
        QCOMPARE(f.stored("hw.receiptCopies").toInt(), 2);
    }

    void aTypedPortIsTrimmedAndKeptAsTyped()
    {
        Fixture f(true, [](platform::Preferences &p) { p.setValue(QStringLiteral("hw.poleEnabled"), true); });
        // With no port saved there is nothing to send to, so the display test is off until a port
        // is entered.
        QVERIFY(!f.button("testDisplay")->isEnabled());
        QComboBox *port = f.box("polePort");
        port->setFocus();
        // Typing must replace the present text, not add to it.
        port->lineEdit()->selectAll();
        // Two spaces before and one after: both ends must be trimmed in the file and in the box.
        QTest::keyClicks(port->lineEdit(), QStringLiteral("  /dev/ttyUSB7 "));
        QTest::keyClick(port->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.stored("hw.polePort").toString(), QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyUSB7"));
        QVERIFY(f.button("testDisplay")->isEnabled());
        // An editable QComboBox adds typed text to its entries on Return by default; a count of 2
        // shows that this does not happen here.
        QCOMPARE(port->count(), 2);
    }

    void scannerFieldsSaveOnEnterAndOnLeaving()
    {
        Fixture f;
        f.window.activateWindow();
        // Saving on leaving depends on a focus change, and widgets get keyboard focus only in an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QSignalSpy saved(&f.store, &HardwareProfileStore::profileChanged);
        auto *prefix = f.find<QLineEdit>("scannerPrefix");
        auto *suffix = f.find<QLineEdit>("scannerSuffix");
        prefix->setFocus();
        // The leading space is part of the prefix and must be kept, unlike the port name, which is
        // trimmed.
        QTest::keyClicks(prefix, QStringLiteral(" ]C"));
        QTest::keyClick(prefix, Qt::Key_Return);
        QCOMPARE(f.stored("hw.scannerPrefix").toString(), QStringLiteral(" ]C"));
        QCOMPARE(saved.count(), 1);
        // Typing, then a click elsewhere.
        QTest::mouseClick(suffix, Qt::LeftButton);
        QTest::keyClicks(suffix, QStringLiteral("#"));
        // A point near the corner, away from the fields, so the click does no more than take the
        // focus from the suffix.
        QTest::mouseClick(f.screen, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(f.stored("hw.scannerSuffix").toString(), QStringLiteral("#"));
        // Two saves in all, one for each field. Return has already saved the prefix, so moving on
        // from it must not save it again.
        QCOMPARE(saved.count(), 2);
        // Leaving without a change saves nothing.
        QTest::mouseClick(prefix, Qt::LeftButton);
        QTest::mouseClick(f.screen, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(saved.count(), 2);
        // A change made elsewhere does not replace what the fields hold.
        wait(f.store.save(f.store.profile()->copyWith({.scannerPrefix = QStringLiteral("X")})));
        // The store now holds X but the field keeps its own text, so a save from another place
        // cannot wipe what a user is typing.
        QCOMPARE(prefix->text(), QStringLiteral(" ]C"));
    }

    void testButtonsReportAndAreDisabledWhileRunning_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("red");
        // red tells whether the message stands out from the default background. A failed display
        // test is the one failure here that keeps the default.
        QTest::newRow("print, sent") << "testPrint" << true << "Test sent. Check the printer." << false;
        QTest::newRow("print, failed")
            << "testPrint" << false
            << "Could not print. Check the printer is on, connected, and selected above." << true;
        QTest::newRow("pin 2, sent") << "testPin2" << true
                                     << "Pulse sent on pin 2. If the drawer stayed shut, try the other pin."
                                     << false;
        QTest::newRow("pin 5, failed")
            << "testPin5" << false
            << "Could not send the pulse. The drawer fires through the receipt printer, so pick one first."
            << true;
        QTest::newRow("display, sent")
            << "testDisplay" << true << "Sent to COM3. If the display stayed blank, try another display type."
            << false;
        QTest::newRow("display, failed")
            << "testDisplay" << false
            << "Could not open COM3. Check the cable, and that nothing else is using the port." << false;
    }
    void testButtonsReportAndAreDisabledWhileRunning()
    {
        QFETCH(QString, button);
        QFETCH(bool, succeeds);
        QFETCH(QString, message);
        QFETCH(bool, red);
        // Each row starts from the same saved settings, with both the drawer and the display on,
        // so all six guarded buttons are visible.
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.drawerEnabled"), true);
            p.setValue(QStringLiteral("hw.drawerPin"), 5);
            p.setValue(QStringLiteral("hw.poleEnabled"), true);
            p.setValue(QStringLiteral("hw.polePort"), QStringLiteral("COM3"));
            p.setValue(QStringLiteral("hw.poleProtocol"), QStringLiteral("plain"));
            // The speed and port are saved values that the write must carry, which shows that the
            // display test uses the profile.
            p.setValue(QStringLiteral("hw.poleBaud"), 2400);
        });
        const QStringList guarded{"refreshPrinters", "testPrint",   "testPin2",
                                  "testPin5",        "testDisplay", "clearDisplay"};
        QStringList enabledWhileRunning;
        bool busyWhileRunning = false;
        // Called by the doubles in the middle of a send, the one moment when the busy state can be
        // seen. It just records, because a failed check inside a lambda would leave the lambda and
        // not the test.
        auto observe = [&] {
            busyWhileRunning = f.screen->isBusy();
            for (const QString &name : guarded) {
                if (f.find<QAbstractButton>(name)->isEnabled())
                    enabledWhileRunning << name;
            }
        };
        f.spooler.whilePrinting = observe;
        f.serial.whileWriting = observe;
        // One scripted answer for the one job expected; a further printRaw would get true. Both
        // doubles are set, and the button decides which of them is used.
        f.spooler.answers = {succeeds};
        f.serial.answer = succeeds;
        click(f.find<QAbstractButton>(button));
        // The message comes after the device has answered, so the records made by observe are
        // complete from here on.
        QTRY_VERIFY(f.snack());
        QVERIFY(busyWhileRunning);
        // Comparing with an empty list makes a failure print the names of the buttons that stayed
        // enabled.
        QCOMPARE(enabledWhileRunning, QStringList());
        QCOMPARE(f.snack()->text(), message);
        QCOMPARE(f.snack()->background() != SnackBar::defaultBackground, red);
        QVERIFY(!f.screen->isBusy());
        // After a failure as well as a success the buttons must come back, or the user could not
        // try again.
        for (const QString &name : guarded)
            QVERIFY2(f.find<QAbstractButton>(name)->isEnabled(), qPrintable(name));

        if (button == QLatin1String("testPrint")) {
            QCOMPARE(f.spooler.jobs.size(), 1);
            QVERIFY(f.spooler.jobs[0].bytes.contains("*** TEST PRINT ***"));
        } else if (button.startsWith(QLatin1String("testPin"))) {
            // The pin of the button, whatever pin is saved.
            QCOMPARE(f.spooler.jobs.size(), 1);
            QCOMPARE(f.spooler.jobs[0].bytes,
                     QByteArray::fromHex(button == QLatin1String("testPin2") ? "1b700019fa" : "1b700119fa"));
        } else {
            QCOMPARE(f.serial.writes.size(), 1);
            QCOMPARE(f.serial.writes[0].port, QStringLiteral("COM3"));
            QCOMPARE(f.serial.writes[0].baud, 2400);
            // A form feed, then a first line of 20 characters: 7 for the name, 11 spaces and 2 for
            // OK. startsWith leaves open what follows the second line's text.
            QVERIFY(f.serial.writes[0].bytes.startsWith("\fTandivo           OK\r\nDisplay connected"));
        }
    }

    // The screen closed while a test print or a display test is under way:
    // nothing shown, nothing more sent, no crash.
    void closedWhileATestRuns_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("test print") << "testPrint";
        QTest::newRow("drawer test") << "testPin2";
        QTest::newRow("display test") << "testDisplay";
    }
    void closedWhileATestRuns()
    {
        QFETCH(QString, button);
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.drawerEnabled"), true);
            p.setValue(QStringLiteral("hw.poleEnabled"), true);
            p.setValue(QStringLiteral("hw.polePort"), QStringLiteral("COM3"));
        });
        // Deletes the screen from inside the send, so the rest of the test run resumes with its
        // screen gone. Clearing the pointer lets the test see that this happened and keeps others
        // from using it.
        auto close = [&f] {
            delete f.screen;
            f.screen = nullptr;
        };
        f.spooler.whilePrinting = close;
        f.serial.whileWriting = close;
        click(f.find<QAbstractButton>(button));
        QTRY_VERIFY(!f.screen);
        f.settle();
        // Gives late events a moment to arrive; a message or a second send after the closing would
        // show up in the checks below.
        test::spin(50);
        // Looked for on the window, as the screen that would have shown it is gone.
        QCOMPARE(SnackBar::current(&f.window), nullptr);
        // Adds up both doubles, so one check fits every row: the single send already under way and
        // nothing after it.
        QCOMPARE(f.spooler.jobs.size() + f.serial.writes.size(), qsizetype(1));
    }

    // A picked printer whose queue is stopped is not "pick one first".
    void theDrawerTestNamesAStoppedPrinter()
    {
        // The printer is saved and listed, so the reason for the failure is the state of its
        // queue, and the message has to say how to resume it.
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.drawerEnabled"), true);
            p.setValue(QStringLiteral("hw.receiptPrinter"), QStringLiteral("POS-80"));
        });
        f.spooler.notAccepting = {"POS-80"};
        click(f.button("testPin2"));
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->text(),
                 QStringLiteral("Could not send the pulse. The receipt printer is not accepting "
                                "jobs: resume it in the system's printer settings, then try "
                                "again."));
        QVERIFY(f.snack()->background() != SnackBar::defaultBackground);
        QVERIFY(!f.screen->isBusy());
    }

    // Two printers of one model are two entries; a bare description stored by
    // an earlier version shows the printer it still prints to.
    void printersOfOneDescriptionAreToldApart()
    {
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.receiptPrinter"), QStringLiteral("EPSON TM-T20II"));
        });
        f.spooler.setQueues(
            {{"EPSON TM-T20II", "Counter"}, {"EPSON TM-T20II", "Kitchen"}, {"HP LaserJet", "HP"}});
        click(f.find<QToolButton>("refreshPrinters"));
        f.settle();
        // Entries with the same description get the queue id in brackets, while HP LaserJet is the
        // only one of its name and stays bare.
        QCOMPARE(f.items("receiptPrinter"), (QStringList{"Automatic", "EPSON TM-T20II (Counter)",
                                                         "EPSON TM-T20II (Kitchen)", "HP LaserJet"}));
        // The saved bare name fits both Counter and Kitchen, and the first of them is shown.
        QCOMPARE(f.box("receiptPrinter")->currentText(), QStringLiteral("EPSON TM-T20II (Counter)"));
        // Showing the fuller label does not rewrite the saved name; that waits for a pick by the
        // user.
        QCOMPARE(f.stored("hw.receiptPrinter").toString(), QStringLiteral("EPSON TM-T20II"));
        choose(f.box("receiptPrinter"), "EPSON TM-T20II (Kitchen)");
        QCOMPARE(f.stored("hw.receiptPrinter").toString(), QStringLiteral("EPSON TM-T20II (Kitchen)"));
        QCOMPARE(f.box("receiptPrinter")->currentText(), QStringLiteral("EPSON TM-T20II (Kitchen)"));
        click(f.button("testPrint"));
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.spooler.jobs.size(), 1);
        // The job carries the label with its id, so it cannot end up at the other printer of the
        // same model.
        QCOMPARE(f.spooler.jobs[0].printer, QStringLiteral("EPSON TM-T20II (Kitchen)"));
    }

    void clearItSendsTheClearingBytesAndSaysNothing()
    {
        Fixture f(true, [](platform::Preferences &p) {
            p.setValue(QStringLiteral("hw.poleEnabled"), true);
            p.setValue(QStringLiteral("hw.polePort"), QStringLiteral("COM3"));
        });
        click(f.button("clearDisplay"));
        // Clearing shows no message to wait for, so settling is how the test knows that the write
        // is done.
        f.settle();
        QCOMPARE(f.serial.writes.size(), 1);
        // Ends in 0c, the same form feed that opens the text of the display test.
        QCOMPARE(f.serial.writes[0].bytes, QByteArray::fromHex("1b400c"));
        QVERIFY(!f.snack());
    }

    void lookingAgainForgetsTheAutomaticChoice()
    {
        Fixture f;
        QCOMPARE(wait(resolveReceiptPrinter(f.devices)), std::optional<QString>("POS-80"));
        f.spooler.setPrinters({"Receipt One", "HP LaserJet"});
        // The automatic choice is remembered: POS-80 is still the answer although the spooler no
        // longer lists it.
        QCOMPARE(wait(resolveReceiptPrinter(f.devices)), std::optional<QString>("POS-80"));
        click(f.find<QToolButton>("refreshPrinters"));
        f.settle();
        QCOMPARE(f.items("receiptPrinter"), (QStringList{"Automatic", "HP LaserJet", "Receipt One"}));
        // The refresh dropped the remembered choice, so the printer is picked again from the new
        // list.
        QCOMPARE(wait(resolveReceiptPrinter(f.devices)), std::optional<QString>("Receipt One"));
    }
};

// Widgets need a QApplication, which this macro creates, unlike the guiless one.
QTEST_MAIN(TestHardwareSettings)
#include "tst_hardware_settings.moc"
