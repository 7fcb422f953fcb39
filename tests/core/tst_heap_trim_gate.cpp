// When the freed heap may be walked: after the interface has been quiet for
// the whole window (no input, the interface thread not busy, no work off it
// running), each activity starting the window again.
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
};

QTEST_GUILESS_MAIN(TestHeapTrimGate)
#include "tst_heap_trim_gate.moc"
