// The search field's debounce, numbered loads, and filter chips.
#include "shared/ui/filter_chips.h"
#include "shared/ui/load_sequence.h"
#include "shared/ui/search_field.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

// Types into a SearchField as a user would and reads its searchRequested signals, to pin down when
// a search is asked for, with what text, and when a pending one is dropped. Separate tests check
// that LoadSequence recognises only the newest load, and that FilterChips holds its selection in
// both modes. This short interval serves the tests that must outwait the debounce; those that must
// not be overtaken by it set a far longer one.
constexpr std::chrono::milliseconds kDebounce{60};

// The text carried by each emission, oldest first, so one comparison checks both how many searches
// were asked for and what they said.
QStringList asked(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &call : spy)
        out << call.at(0).toString();
    return out;
}

// Selects everything and deletes it with real key events, so the field goes from its text to empty
// in a single edit, the way a user clears it.
void clearByKeys(QLineEdit *field)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromLatin1(i);
    return out;
}

} // namespace

class TestUiSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The text typed is "ama " with a trailing space, yet the search asked for is "ama": the field
    // trims it.
    void searchesOnceTypingPauses()
    {
        SearchField field;
        // Typing with a pause shorter than the interval, however slow the
        // machine: the interval is an hour while the keys come.
        field.setDebounce(std::chrono::hours(1));
        QSignalSpy spy(&field, &SearchField::searchRequested);
        QTest::keyClicks(&field, QStringLiteral("am"));
        QCoreApplication::processEvents();
        QTest::keyClicks(&field, QStringLiteral("a "));
        QCoreApplication::processEvents();
        QVERIFY(field.isPending());
        QCOMPARE(spy.count(), 0);
        field.setDebounce(kDebounce); // the pending search's wait starts again, shorter
        QVERIFY(field.isPending());
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(asked(spy), list({"ama"}));
        // Two more intervals go by to show that the pause gives one search and no repeat.
        QTest::qWait(int(kDebounce.count() * 2));
        QCOMPARE(spy.count(), 1);
    }

    void enterSearchesAtOnce()
    {
        SearchField field;
        // Far longer than the test runs, so a search seen right after the key can only have come
        // from Enter.
        field.setDebounce(std::chrono::seconds(10));
        QSignalSpy spy(&field, &SearchField::searchRequested);
        QTest::keyClicks(&field, QStringLiteral("ama"));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(asked(spy), list({"ama"}));
        QVERIFY(!field.isPending());
        // Enter again asks again: the user wants the answer afresh.
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(asked(spy), list({"ama", "ama"}));
    }

    // Nothing has been searched for yet, so an emptied field is back where it began and there is
    // nothing to ask.
    void clearingWithinTheIntervalDropsThePendingSearch()
    {
        SearchField field;
        field.setDebounce(kDebounce);
        QSignalSpy spy(&field, &SearchField::searchRequested);
        QTest::keyClicks(&field, QStringLiteral("ama"));
        clearByKeys(&field);
        QVERIFY(!field.isPending());
        // Three intervals, 180 ms, so a timer left running would have fired by now.
        QTest::qWait(int(kDebounce.count() * 3));
        QCOMPARE(spy.count(), 0);
    }

    // Here "ama" has already been searched for, so emptying the field is a real change. The empty
    // search is checked without any wait, so it must not go through the debounce.
    void clearingAfterASearchAsksForEverythingAtOnce()
    {
        SearchField field;
        field.setDebounce(kDebounce);
        QSignalSpy spy(&field, &SearchField::searchRequested);
        QTest::keyClicks(&field, QStringLiteral("ama"));
        QTest::keyClick(&field, Qt::Key_Enter);
        clearByKeys(&field);
        QCOMPARE(asked(spy), list({"ama", ""}));
    }

    // Typing "x" makes a search for "amax" pending; the backspace returns the text to "ama", the
    // last one asked for, and the pending search must be dropped, not sent again.
    void typingBackToTheLastSearchAsksNothing()
    {
        SearchField field;
        field.setDebounce(kDebounce);
        QSignalSpy spy(&field, &SearchField::searchRequested);
        QTest::keyClicks(&field, QStringLiteral("ama"));
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClicks(&field, QStringLiteral("x"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::qWait(int(kDebounce.count() * 3));
        QCOMPARE(asked(spy), list({"ama"}));
        QCOMPARE(field.debounce(), kDebounce);
    }

    // A number is current only while it is the latest handed out and dropAll() has not been called
    // since, so a late answer to an older load can be told apart and ignored.
    void numberedLoads()
    {
        LoadSequence loads;
        const int first = loads.next();
        const int second = loads.next();
        QVERIFY(!loads.isCurrent(first));
        QVERIFY(loads.isCurrent(second));
        loads.dropAll();
        QVERIFY(!loads.isCurrent(second));
    }

    void exclusiveChipsKeepOneOn()
    {
        FilterChips chips(FilterChips::Mode::exclusive, QStringLiteral("status"));
        chips.addChip(QStringLiteral("ALL"), QStringLiteral("All"));
        chips.addChip(QStringLiteral("PAID"), QStringLiteral("Paid"));
        chips.addChip(QStringLiteral("DUE"), QStringLiteral("Due"));
        QSignalSpy changed(&chips, &FilterChips::changed);
        // The first chip added is on without being chosen.
        QCOMPARE(chips.current(), QStringLiteral("ALL"));
        // A chip's object name is the group's name, an underscore and its value.
        QPushButton *paid = chips.findChild<QPushButton *>(QStringLiteral("status_PAID"));
        QVERIFY(paid);
        paid->click();
        QCOMPARE(chips.selected(), list({"PAID"}));
        paid->click(); // the chip that is on stays on, and nothing changed
        QCOMPARE(chips.selected(), list({"PAID"}));
        QCOMPARE(changed.count(), 1);
        // A value no chip has is passed over and the next one taken. Setting the selection from
        // code emits nothing, so the count stays at the one click.
        chips.setSelected(list({"NONE", "DUE"}));
        QCOMPARE(chips.current(), QStringLiteral("DUE"));
        QCOMPARE(changed.count(), 1);
    }

    void multipleChipsToggle()
    {
        FilterChips chips(FilterChips::Mode::multiple, QStringLiteral("kinds"));
        for (const char *v : {"A", "B", "C"})
            chips.addChip(QString::fromLatin1(v), QString::fromLatin1(v));
        QSignalSpy changed(&chips, &FilterChips::changed);
        QCOMPARE(chips.selected(), QStringList());
        chips.chip(QStringLiteral("C"))->click();
        chips.chip(QStringLiteral("A"))->click();
        // C was clicked before A, but the selection comes back in the order the chips were added.
        QCOMPARE(chips.selected(), list({"A", "C"}));
        chips.chip(QStringLiteral("C"))->click();
        chips.chip(QStringLiteral("A"))->click();
        QCOMPARE(chips.selected(), QStringList());
        // In this mode each click flips its chip and emits once, turning off included, and the
        // signal carries the selection left after it, here an empty list.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(changed.last().at(0).toStringList(), QStringList());
    }
};

QTEST_MAIN(TestUiSearch)
#include "tst_ui_search.moc"
