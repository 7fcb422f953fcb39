// The keyboard-wedge scanner: key timelines with set times, sent through
// Qt's delivery to real widgets, and the burst rules underneath.
#include "core/clock.h"
#include "fake_spooler.h"
#include "memory_preferences.h"
#include "services/devices/hardware_profile_store.h"
#include "services/devices/scan_buffer.h"
#include "shared/scanner_wedge.h"
#include "task_wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::devices;
using tandivo::test::profileWith;

namespace {

// Plays timed key steps into a small window around a ScannerWedge and checks which codes come out
// and which keys still reach the widgets. Helpers build a Timeline, Till::play sends each step to
// the focused widget as a press and a release, the wedge's callback fills Till::scans and the
// recorders note what was let through. Delivery is synchronous, so checks can follow at once,
// except where held keys come back after a pause. Within one Till, step times have to keep rising
// from one play to the next, because play adds the same base each time. burstRules drives
// ScanBuffer directly.
struct Step
{
    int key;
    QString text;
    qint64 ms;
    bool autoRepeat = false;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Timeline = QList<Step>;

// A key whose press and release both happen at `ms`.
Step key(int k, qint64 ms, const QString &text = QString())
{
    return {k, text, ms};
}

// Maps Latin letters and digits by offset, so 'b' gives Key_B and '4' gives Key_4. Signs such as
// '#' become Key_unknown, and the character itself then travels only in the event's text.
int keyOf(QChar c)
{
    if (c.isDigit())
        return Qt::Key_0 + c.digitValue();
    if (c.isLetter())
        return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    return Qt::Key_unknown;
}

// The characters `gap` ms apart from `start`.
Timeline typed(const QString &chars, qint64 start, qint64 gap)
{
    Timeline t;
    // The text keeps the case that keyOf drops. typed("678", 60, 10) gives steps at 60, 70 and 80.
    for (qsizetype i = 0; i < chars.size(); ++i)
        t.push_back(key(keyOf(chars[i]), start + i * gap, chars.mid(i, 1)));
    return t;
}

Step enter(qint64 ms)
{
    return key(Qt::Key_Return, ms, QStringLiteral("\r"));
}

Step repeated(QChar c, qint64 ms)
{
    Step s = key(keyOf(c), ms, QString(c));
    s.autoRepeat = true;
    return s;
}

// Takes the left side by value, so calls chain and the original list stays as it was. Joining two
// timelines uses QList's own operator+.
Timeline operator+(Timeline a, const Step &s)
{
    a.push_back(s);
    return a;
}

// Records the key presses that reach it, then lets them go on to its parent.
class KeyRecorder : public QWidget
{
public:
    // Tab has to be able to land on the pad for tabPassesItBy, which StrongFocus allows.
    explicit KeyRecorder(QWidget *parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys.push_back(e->key());
        // An ignored key event is passed by Qt to the parent widget. That is how a key the pad has
        // seen climbs through the wedge to the window, which records it again.
        e->ignore();
    }
};

// A window shaped like the till: a field outside the wedge, and inside it a
// pad that records what passes and a text field.
struct Till
{
    test::MemoryPreferences prefs;
    // Declared after prefs, which it is built from, and before window, so that the window and the
    // wedge inside it are destroyed while the store still exists.
    HardwareProfileStore profiles{prefs};
    KeyRecorder window;
    QLineEdit *outside = new QLineEdit(&window);
    KeyRecorder *pad = new KeyRecorder;
    QLineEdit *field = new QLineEdit;
    ScannerWedge *wedge;
    QStringList scans;

    // The device profile is set before the till opens; none when not given.
    explicit Till(bool enabled = true, std::optional<HardwareProfile> profile = std::nullopt)
    {
        // Saved before the wedge is constructed, so the first key already meets this profile.
        // aSavedPrefixCountsFromTheNextScan covers a later save.
        if (profile)
            test::wait(profiles.save(*profile));
        auto *body = new QWidget;
        auto *inner = new QVBoxLayout(body);
        // The layouts give pad, field and the wedge their parents; none of them is created with
        // one here. The resulting chain, pad to body to wedge to window, is the path an ignored
        // key climbs.
        inner->addWidget(pad);
        inner->addWidget(field);
        wedge = new ScannerWedge(
            profiles, body, [this](const QString &code) { scans.push_back(code); }, enabled);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(outside);
        layout->addWidget(wedge);
        window.show();
        pad->setFocus();
    }

    // Delivers like the platform: to the focused widget first, with the key's time.
    void play(const Timeline &timeline)
    {
        // Keeps a step at 0 ms from getting time stamp 0, which is what an event without a time
        // stamp carries.
        const quint64 base = 5'000'000;
        for (const Step &s : timeline) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(type, s.key, s.modifiers, s.text, s.autoRepeat);
                e.setTimestamp(base + quint64(s.ms));
                // Looked up again for each event, since a key may move the focus. The window's own
                // focusWidget() answers even when the window is not the active one.
                QWidget *to = window.focusWidget() ? window.focusWidget() : &window;
                QApplication::sendEvent(to, &e);
            }
        }
    }
};

} // namespace

// Lets Timeline be a test data column and be read with QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Timeline)

class TestScannerWedge : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // passedOn lists the key presses the pad sees. Plain characters are missing from it even in
    // rows that give no code, because the wedge keeps them unless hand-back is switched on.
    void turnsBurstsIntoCodes_data()
    {
        QTest::addColumn<Timeline>("timeline");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QList<int>>("passedOn");
        const QList<int> none;
        const QList<int> enterOnly{Qt::Key_Return};

        QTest::newRow("8 digits 10 ms apart, Enter 10 ms later") << typed("12345678", 0, 10) + enter(80) << ""
                                                                 << "" << QStringList{"12345678"} << none;
        // Each 200 ms gap starts the burst afresh, so just one character is held when Enter comes,
        // itself 200 ms late.
        QTest::newRow("typed by hand, 200 ms apart") << typed("12345678", 0, 200) + enter(1600) << ""
                                                     << "" << QStringList{} << enterOnly;
        QTest::newRow("Enter 60 ms late") << typed("12345678", 0, 10) + enter(130) << ""
                                          << "" << QStringList{} << enterOnly;
        // The last digit is at 70 ms, so Enter at 120 is exactly 50 ms later and still counts. The
        // row above, with Enter at 130, is 60 ms late and does not.
        QTest::newRow("Enter exactly 50 ms after") << typed("12345678", 0, 10) + enter(120) << ""
                                                   << "" << QStringList{"12345678"} << none;
        QTest::newRow("keypad Enter") << typed("12345678", 0, 10) + key(Qt::Key_Enter, 80, "\r") << ""
                                      << "" << QStringList{"12345678"} << none;
        QTest::newRow("Enter with nothing buffered") << Timeline{enter(0)} << ""
                                                     << "" << QStringList{} << enterOnly;
        // With the next row this pins the shortest code: three characters are refused, four are
        // taken.
        QTest::newRow("three characters") << typed("123", 0, 10) + enter(30) << ""
                                          << "" << QStringList{} << enterOnly;
        QTest::newRow("four characters") << typed("A1b2", 0, 10) + enter(40) << ""
                                         << "" << QStringList{"A1b2"} << none;
        // Only "678" is left at Enter, too short for a code. Had the arrow not emptied the burst,
        // "12345678" would have come out.
        QTest::newRow("arrow mid-burst empties it")
            << typed("12345", 0, 10) + key(Qt::Key_Left, 50) + typed("678", 60, 10) + enter(90) << ""
            << "" << QStringList{} << QList<int>{Qt::Key_Left, Qt::Key_Return};
        // Delete carries the text "\x7f", so having text is not enough to count as a character.
        QTest::newRow("Delete mid-burst empties it")
            << typed("12345", 0, 10) + key(Qt::Key_Delete, 50, "\x7f") + typed("678", 60, 10) + enter(90)
            << ""
            << "" << QStringList{} << QList<int>{Qt::Key_Delete, Qt::Key_Return};
        // The repeats at 38 and 44 ms reach the pad but add nothing to the code. The real keys at
        // 30 and 50 ms are 20 ms apart, so the burst goes on.
        QTest::newRow("auto-repeats ignored, burst kept")
            << typed("1234", 0, 10) + repeated('4', 38) + repeated('4', 44) + typed("5678", 50, 10) +
                   enter(90)
            << ""
            << "" << QStringList{"12345678"} << QList<int>{Qt::Key_4, Qt::Key_4};
        QTest::newRow("a slow key then a burst")
            << typed("99", 0, 300) + typed("12345678", 700, 10) + enter(780) << ""
            << "" << QStringList{"12345678"} << none;
        QTest::newRow("two scans") << typed("1111", 0, 5) + enter(20) + typed("2222", 500, 5) + enter(520)
                                   << ""
                                   << "" << QStringList{"1111", "2222"} << none;
        // Shift passes through to the pad but, unlike the arrow key, must not empty the burst.
        QTest::newRow("capitals typed with Shift")
            << Timeline{key(Qt::Key_Shift, 0), key(Qt::Key_A, 2, "A"), key(Qt::Key_Shift, 10),
                        key(Qt::Key_B, 12, "B")} +
                   typed("12", 20, 10) + enter(40)
            << ""
            << "" << QStringList{"AB12"} << QList<int>{Qt::Key_Shift, Qt::Key_Shift};
        QTest::newRow("prefix and suffix stripped once") << typed("##123456##", 0, 5) + enter(50) << "#"
                                                         << "#" << QStringList{"#123456#"} << none;
        // The prefix "#" is absent, so nothing is cut in front, while the suffix "$" still comes
        // off.
        QTest::newRow("no prefix: code stays whole") << typed("X123456$", 0, 5) + enter(40) << "#"
                                                     << "$" << QStringList{"X123456"} << none;
        QTest::newRow("prefix only at the start") << typed("12]C34]C", 0, 5) + enter(40) << "]C"
                                                  << "" << QStringList{"12]C34]C"} << none;
        // Trimming gives "]C 123456 #", stripping leaves " 123456 ", and a second trim gives
        // "123456".
        QTest::newRow("spaces trimmed before and after stripping")
            << typed(" ]C 123456 # ", 0, 5) + enter(65) << "]C"
            << "#" << QStringList{"123456"} << none;
        // The length is judged after stripping: five characters arrive, but "123" is one short of
        // a code, so Enter is passed on.
        QTest::newRow("too short once stripped") << typed("]C123", 0, 5) + enter(25) << "]C"
                                                 << "" << QStringList{} << enterOnly;
        // A loaded machine holding a scanner's keys back for a moment.
        QTest::newRow("one 57 ms stall") << typed("1234", 0, 10) + typed("5678", 87, 10) + enter(127) << ""
                                         << "" << QStringList{"12345678"} << none;
        // The stalls are 57 ms (15 to 72) and 58 ms (87 to 145). Both are over the 50 ms limit yet
        // forgiven in a code this long.
        QTest::newRow("two stalls in thirteen digits")
            << typed("4006", 0, 5) + typed("3813", 72, 5) + typed("33931", 145, 5) + enter(170) << ""
            << "" << QStringList{"4006381333931"} << none;
        // The gap from 10 to 70 ms is 60 ms. It neither counts as a scan nor starts afresh, for
        // then "3456" alone would have been a code. Six characters are too few to excuse a stall
        // that eight can.
        QTest::newRow("a stall in a short burst: typed")
            << typed("12", 0, 10) + typed("3456", 70, 10) + enter(110) << ""
            << "" << QStringList{} << enterOnly;
        // Each of the eight gaps is over the limit, so the allowance for stalls does not turn
        // steady typing into a scan.
        QTest::newRow("keys 60 ms apart: typed") << typed("123456789", 0, 60) + enter(490) << ""
                                                 << "" << QStringList{} << enterOnly;
        // From 30 to 131 ms is 101 ms, just over twice 50, so "1234" is dropped and "5678" stands
        // alone.
        QTest::newRow("a gap over twice the limit starts afresh")
            << typed("1234", 0, 10) + typed("5678", 131, 10) + enter(171) << ""
            << "" << QStringList{"5678"} << none;
        // The last digit is at 117 ms and Enter at 180, 63 ms later. The allowance for a stall
        // between characters does not extend to Enter.
        QTest::newRow("a stall, then a late Enter")
            << typed("1234", 0, 10) + typed("5678", 87, 10) + enter(180) << ""
            << "" << QStringList{} << enterOnly;
    }
    void turnsBurstsIntoCodes()
    {
        QFETCH(Timeline, timeline);
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        QFETCH(QStringList, scans);
        QFETCH(QList<int>, passedOn);
        Till till(true, profileWith({.scannerPrefix = prefix, .scannerSuffix = suffix}));
        till.play(timeline);
        QCOMPARE(till.scans, scans);
        QCOMPARE(till.pad->keys, passedOn);
        // What passed the pad went on up, past the wedge.
        QCOMPARE(till.window.keys, passedOn);
    }

    // The same wedge reads the same keys twice. A profile saved in between changes the result from
    // "#123456" to "123456" without a new wedge.
    void aSavedPrefixCountsFromTheNextScan()
    {
        Till till;
        till.play(typed("#123456", 0, 5) + enter(40));
        test::wait(till.profiles.save(profileWith({.scannerPrefix = QStringLiteral("#")})));
        till.play(typed("#123456", 500, 5) + enter(540));
        QCOMPARE(till.scans, (QStringList{"#123456", "123456"}));
    }

    void aDisabledWedgeTakesNothing()
    {
        Till till(false);
        const Timeline burst = typed("12345678", 0, 10) + enter(80);
        till.play(burst);
        QCOMPARE(till.scans, QStringList());
        // Nine presses: eight digits and Enter. Releases are not recorded.
        QCOMPARE(till.pad->keys.size(), burst.size());
        // Switched on later, it works; switched off, it forgets a half burst.
        till.wedge->setScanEnabled(true);
        till.play(typed("1234", 1000, 10));
        // Enter at 1040 comes 10 ms after the last digit and would complete "1234" if switching
        // off had not dropped it.
        till.wedge->setScanEnabled(false);
        till.wedge->setScanEnabled(true);
        till.play(Timeline{enter(1040)});
        QCOMPARE(till.scans, QStringList());
        till.play(typed("1234", 2000, 10) + enter(2040));
        QCOMPARE(till.scans, QStringList{"1234"});
    }

    // A QLineEdit accepts the characters it is given, so they would never climb to the wedge as
    // its parent. The wedge has to take them before the field does.
    void aFocusedFieldInsideGetsNoScannedCode()
    {
        Till till;
        till.field->setFocus();
        QSignalSpy returned(till.field, &QLineEdit::returnPressed);
        till.play(typed("12345678", 0, 10) + enter(80));
        QCOMPARE(till.scans, QStringList{"12345678"});
        QCOMPARE(till.field->text(), QString());
        // The Enter that ends a scan is swallowed too; otherwise each scan would also submit the
        // field.
        QCOMPARE(returned.count(), 0);
        // A slow Enter reaches the field.
        till.play(typed("42", 1000, 10) + enter(1200));
        QCOMPARE(returned.count(), 1);
    }

    // Handing typed keys back: a pause, another key or a slow Enter hands on
    // what was held, in order and before that key; a scan never lands.
    void handsTypedKeysBack()
    {
        Till till;
        till.wedge->setHandBackTyping(true);
        till.field->setFocus();
        QSignalSpy returned(till.field, &QLineEdit::returnPressed);
        // Order shows in the text: "a" and "b" land first, Left puts the cursor between them, and
        // "c" goes in there, giving "acb". The Enter 200 ms after "c" releases it and then reaches
        // the field.
        till.play(typed("ab", 0, 200) + key(Qt::Key_Left, 400) + typed("c", 600, 0) + enter(800));
        QCOMPARE(till.field->text(), QStringLiteral("acb"));
        QCOMPARE(returned.count(), 1);
        till.play(typed("12345678", 1000, 10) + enter(1080));
        QCOMPARE(till.scans, QStringList{"12345678"});
        QCOMPARE(till.field->text(), QStringLiteral("acb"));
        // Held keys go on by themselves after a pause.
        till.play(typed("d", 2000, 0));
        // Nothing has run the event loop since the key was played, so it must still be held. The
        // next line runs the loop until the pause is over.
        QCOMPARE(till.field->text(), QStringLiteral("acb"));
        QTRY_COMPARE(till.field->text(), QStringLiteral("acdb"));
        // Switched off, nothing held is lost.
        till.play(typed("e", 3000, 0));
        // Switching off has to hand "e" over within the call itself, as the next check does not
        // wait.
        till.wedge->setHandBackTyping(false);
        QCOMPARE(till.field->text(), QStringLiteral("acdeb"));
        till.play(typed("f", 4000, 0));
        // Waits twice the hand-back delay, so that a key wrongly handed on would have had time to
        // land.
        QTest::qWait(2 * ScannerWedge::handBackAfterMs);
        QCOMPARE(till.field->text(), QStringLiteral("acdeb"));
    }

    // A scan held back for a moment by a loaded machine stays held across
    // the stall and never lands in the field; typing with such a pause does.
    void aStalledScanIsNotHandedBack()
    {
        Till till;
        till.wedge->setHandBackTyping(true);
        till.field->setFocus();
        // The stall is 57 ms, from 15 to 72. Handing back at that point would put "4006" in the
        // field and cut the code short.
        till.play(typed("4006", 0, 5) + typed("381333931", 72, 5) + enter(125));
        QCOMPARE(till.scans, QStringList{"4006381333931"});
        QTest::qWait(2 * ScannerWedge::handBackAfterMs);
        QCOMPARE(till.field->text(), QString());
        // The gap from 1010 to 1080 ms is 70 ms. Four characters are too few to excuse it, so
        // Enter hands all of them to the field in order.
        till.play(typed("ab", 1000, 10) + typed("cd", 1080, 10) + enter(1100));
        QCOMPARE(till.field->text(), QStringLiteral("abcd"));
        QCOMPARE(till.scans, QStringList{"4006381333931"});
    }

    // The outside field's parent is the window, so its keys never pass through the wedge.
    void keysOutsideAreNotItsBusiness()
    {
        Till till;
        till.outside->setFocus();
        till.play(typed("12345678", 0, 10) + enter(80));
        QCOMPARE(till.scans, QStringList());
        QCOMPARE(till.outside->text(), QStringLiteral("12345678"));
    }

    void theWedgeItselfCanHoldTheFocus()
    {
        Till till;
        till.wedge->setFocus();
        QCOMPARE(till.window.focusWidget(), till.wedge);
        till.play(typed("12345678", 0, 10) + enter(80) + typed("1", 500, 0) + enter(800));
        QCOMPARE(till.scans, QStringList{"12345678"});
        // One Return only, the slow one at 800 ms. The scan's own Enter and all the characters
        // stop at the wedge.
        QCOMPARE(till.window.keys, QList<int>{Qt::Key_Return});
    }

    void tabPassesItBy()
    {
        Till till;
        // TabFocus is a single bit that the wider policies include, so it is masked rather than
        // compared. The wedge can still be given the focus by a call, as the test above does.
        QVERIFY(!(till.wedge->focusPolicy() & Qt::TabFocus));
        till.outside->setFocus();
        QTest::keyClick(till.outside, Qt::Key_Tab);
        QCOMPARE(till.window.focusWidget(), till.pad);
        QTest::keyClick(till.pad, Qt::Key_Backtab);
        QCOMPARE(till.window.focusWidget(), till.outside);
    }

    // Events made by code carry no time stamp: they take the clock's time.
    void keysWithoutATimeStampUseTheClock()
    {
        // Declared before the Till, so it outlives the wedge that is given its address.
        ManualClock clock(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
        Till till;
        till.wedge->setClock(&clock);
        // The manual clock stands still here, so all the keys get the same time. Gaps of 0 ms make
        // a burst.
        QTest::keyClicks(till.pad, QStringLiteral("12345678"));
        QTest::keyClick(till.pad, Qt::Key_Return);
        QCOMPARE(till.scans, QStringList{"12345678"});
        for (const QChar c : QStringLiteral("87654321")) {
            // 200 ms before each key, and again before Enter, makes this slow typing: no second
            // code, and the one Return the pad sees is this last one.
            clock.advanceMs(200);
            QTest::keyClick(till.pad, c.toLatin1());
        }
        clock.advanceMs(200);
        QTest::keyClick(till.pad, Qt::Key_Return);
        QCOMPARE(till.scans, QStringList{"12345678"});
        QCOMPARE(till.pad->keys, QList<int>{Qt::Key_Return});
    }

    // addCharacter returns true when the character joins the burst or begins an empty one, and
    // false when it had to drop what was held. From 100 to 150 is 50 ms and joins; 150 to 201 is
    // 51 ms and starts afresh with "3".
    void burstRules()
    {
        ScanBuffer b;
        QVERIFY(b.addCharacter(QStringLiteral("1"), 100));
        QVERIFY(b.addCharacter(QStringLiteral("2"), 150));
        QVERIFY(!b.addCharacter(QStringLiteral("3"), 201));
        QCOMPARE(b.burst(), QStringLiteral("3"));
        // A time that went back starts afresh.
        QVERIFY(!b.addCharacter(QStringLiteral("4"), 150));
        QCOMPARE(b.burst(), QStringLiteral("4"));
        // Complete always leaves the buffer reset, code or not.
        QCOMPARE(b.complete(160, QString(), QString()), std::nullopt);
        QCOMPARE(b.burst(), QString());
        // True although far more than 50 ms have gone by: a reset buffer has forgotten its last
        // time, so a first character has no gap to fail.
        QVERIFY(b.addCharacter(QStringLiteral("9"), 10'000));
        b.reset();
        QVERIFY(b.addCharacter(QStringLiteral("5"), 20'000));
        // Trimmed to "PP12PPSS", then one "PP" comes off the front and "SS" off the end. The inner
        // "PP" stays, although it now ends the code.
        QCOMPARE(ScanBuffer::strip(QStringLiteral(" PP12PPSS "), QStringLiteral("PP"), QStringLiteral("SS")),
                 QStringLiteral("12PP"));
    }
};

QTEST_MAIN(TestScannerWedge)
#include "tst_scanner_wedge.moc"
