// When the freed heap may be walked: after the interface has been quiet for
// the whole window (no input, the interface thread not busy, no work off it
// running), each activity starting the window again. And what the heap's own
// report says is free in the interface thread's heap and the others.
#include "core/heap_free.h"
#include "core/heap_trim_gate.h"

#include <QTest>

using namespace tandivo;
using namespace std::chrono_literals;

namespace {

struct Step
{
    enum Kind { Input, Cpu, Walk } kind;
    int atMs;
    int value = 0;        // Cpu: the interface thread's CPU ms so far; Walk: work running
    bool mayWalk = false; // Walk: expected
};

constexpr auto kQuiet = 1500ms;
constexpr double kBusyShare = 0.2;

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestHeapTrimGate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void walksOnlyAfterQuiet_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        using S = Step;
        QTest::newRow("nothing happened") << QList<Step>{{S::Walk, 0, 0, true}};
        QTest::newRow("input: window not over, then over")
            << QList<Step>{{S::Input, 1000}, {S::Walk, 2499, 0, false}, {S::Walk, 2500, 0, true}};
        QTest::newRow("later input starts the window again") << QList<Step>{
            {S::Input, 1000}, {S::Input, 2000}, {S::Walk, 2600, 0, false}, {S::Walk, 3500, 0, true}};
        QTest::newRow("an earlier input marked late does not shorten it")
            << QList<Step>{{S::Input, 2000}, {S::Input, 1000}, {S::Walk, 3000, 0, false}};
        QTest::newRow("work running, then ended: the window starts when it was last seen")
            << QList<Step>{{S::Walk, 1000, 1, false}, {S::Walk, 2000, 0, false}, {S::Walk, 2500, 0, true}};
        QTest::newRow("busy interface thread") << QList<Step>{
            {S::Cpu, 1000, 0}, {S::Cpu, 1100, 50}, {S::Walk, 2000, 0, false}, {S::Walk, 2600, 0, true}};
        QTest::newRow("a heartbeat's CPU stays quiet")
            << QList<Step>{{S::Cpu, 1000, 0}, {S::Cpu, 1100, 2}, {S::Cpu, 1200, 4}, {S::Walk, 1200, 0, true}};
        QTest::newRow("the first CPU reading only sets where counting starts")
            << QList<Step>{{S::Cpu, 1000, 900}, {S::Walk, 1100, 0, true}};
        QTest::newRow("busy between readings far apart counts by share")
            << QList<Step>{{S::Cpu, 1000, 0},
                           {S::Cpu, 6000, 600},
                           {S::Walk, 6000, 0, true},
                           {S::Cpu, 7000, 1000},
                           {S::Walk, 7000, 0, false}};
    }
    void walksOnlyAfterQuiet()
    {
        QFETCH(QList<Step>, steps);
        HeapTrimGate gate(kQuiet, kBusyShare);
        // Far from the clock's zero, as a running system's clock is.
        const HeapTrimGate::Time base = HeapTrimGate::Time{} + 10h;
        for (const Step &s : steps) {
            const auto at = base + std::chrono::milliseconds(s.atMs);
            switch (s.kind) {
            case Step::Input:
                gate.inputAt(at);
                break;
            case Step::Cpu:
                gate.interfaceCpuAt(at, std::chrono::milliseconds(s.value));
                break;
            case Step::Walk:
                QVERIFY2(gate.mayWalk(at, s.value) == s.mayWalk,
                         qPrintable(QStringLiteral("at %1 ms").arg(s.atMs)));
                break;
            }
        }
    }

    void heapFreeIsReadFromTheReport_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("read"); // "main others heaps", or "unreadable"
        const QString heap = QStringLiteral(R"(<heap nr="%1"><sizes></sizes><total type="fast" count="2" size="%2"/>)"
                                            R"(<total type="rest" count="5" size="%3"/><system type="current" size="9"/></heap>)");
        const QString wrap = QStringLiteral(R"(<malloc version="1">%1<total type="fast" count="0" size="1"/></malloc>)");
        QTest::newRow("main and two others")
            << wrap.arg(heap.arg("0", "10", "20") + heap.arg("1", "1", "2") + heap.arg("10", "3", "4")) << "30 10 3";
        QTest::newRow("main alone") << wrap.arg(heap.arg("0", "0", "4096")) << "4096 0 1";
        QTest::newRow("no main heap") << wrap.arg(heap.arg("1", "1", "2")) << "unreadable";
        QTest::newRow("a size that is no number") << wrap.arg(heap.arg("0", "x", "2")) << "unreadable";
        QTest::newRow("a heap cut short") << wrap.arg(heap.arg("0", "1", "2")).left(60) << "unreadable";
        QTest::newRow("empty") << QString() << "unreadable";
    }

    void heapFreeIsReadFromTheReport()
    {
        QFETCH(QString, xml);
        QFETCH(QString, read);
        const std::string text = xml.toStdString();
        const HeapFree free = heapFreeIn(text);
        const QString got = free.read ? QStringLiteral("%1 %2 %3").arg(free.mainBytes).arg(free.othersBytes).arg(free.heaps)
                                      : QStringLiteral("unreadable");
        QCOMPARE(got, read);
#if defined(__GLIBC__)
        QVERIFY(heapFree().read); // the process's own report reads
#endif
    }
};

QTEST_GUILESS_MAIN(TestHeapTrimGate)
#include "tst_heap_trim_gate.moc"
