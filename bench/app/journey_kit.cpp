/*
 * Gives the tours their tools: a heartbeat that finds the longest gap between event loop turns,
 * steps that time one action, a list of checks, and helpers that find widgets and move between
 * screens. A Step is built first, which restarts the heartbeat and its clock; then the action
 * runs, and `until` or `settled` waits and reports time, stall and memory. The heartbeat is
 * shared, so steps must follow one another and not overlap. Values that have a limit go through
 * check(), and worstShare() reduces them to one ratio.
 */
#include "journey_kit.h"

#include "core/heap_reuse.h"
#include "core/off_thread.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/pos_screen.h"
#include "services/sync/sync_service.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/record_list_view.h"

#include "data/remote/api_client.h"

#include "event_turns.h"
#include "standin_process.h"
#include "task_wait.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tandivo::journey {

using test::turnUntil;

namespace {

// 20 ms in nanoseconds, twice the heartbeat's interval, so an ordinary turn leaves no trace line.
constexpr qint64 kTracedGapNs = 20'000'000;
// The heartbeat turns every 10 ms: a gap past this is sampled.
constexpr double kSampledGapMs = 25;

// One measured value and the most it may be. A `most` of zero makes a positive value a failure.
struct Check
{
    std::string what;
    double value;
    double most;
};

// Created on first use and kept for the whole process. Nothing locks it, so checks must come from
// one thread.
std::vector<Check> &checks()
{
    static std::vector<Check> all;
    return all;
}

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

bool tracing()
{
    // Read once, so a later change of the environment has no effect. Being set is enough, even to
    // 0.
    static const bool on = qEnvironmentVariableIsSet("TANDIVO_JOURNEY_TRACE");
    return on;
}

void mark(const char *what)
{
    if (tracing())
        std::fprintf(stderr, "trace %.3f %s\n", monotonicMs(), what);
}

Heartbeat::Heartbeat() : m_sampler(kSampledGapMs)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    // The lambda holds `this`, so the heartbeat must stay where it was built. The connection ends
    // with m_timer, which is a member.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        if (tracing() && now - m_last > kTracedGapNs)
            std::fprintf(stderr, "trace %.3f gap %.1f ms\n", monotonicMs(), double(now - m_last) / 1e6);
        // The gap includes the normal 10 ms interval: turns at 100 ms and 160 ms count as 60, not
        // 50.
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        m_sampler.turned();
    });
    m_clock.start();
    m_last = m_clock.nsecsElapsed();
    m_timer.start();
}

void Heartbeat::restart()
{
    // Moves the last turn to now, so that time spent before the step is not charged to it.
    m_last = m_clock.nsecsElapsed();
    m_longest = 0;
    m_sampler.turned();
    m_sampler.startStep();
}

void Heartbeat::explain(const std::string &step) const
{
    // TANDIVO_JOURNEY_EXPLAIN=<ms>: the stacks of every step that stalled past that, not only past the goal.
    static const double past = qEnvironmentVariableIsSet("TANDIVO_JOURNEY_EXPLAIN")
                                   ? qEnvironmentVariable("TANDIVO_JOURNEY_EXPLAIN").toDouble()
                                   : kStallGoalMs;
    if (longestMs() > past)
        m_sampler.report(step);
}

double Heartbeat::longestMs() const
{
    // Counts the gap still open as well. With a longest gap of 30 ms and the last turn 80 ms ago
    // this gives 80; otherwise a stall right before the call would be missed.
    return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6;
}

void check(const std::string &what, double value, double most)
{
    checks().push_back({what, value, most});
    std::printf("check %s %.1f %.0f\n", what.c_str(), value, most);
    std::fflush(stdout);
}

double worstShare()
{
    // 150 against a limit of 100 gives 1.5, and 1 against 0 gives 99. Without checks the result is
    // 0.
    double worst = 0;
    for (const Check &c : checks()) {
        if (c.most > 0)
            worst = std::max(worst, c.value / c.most);
        else if (c.value > 0)
            worst = std::max(worst, 99.0); // a list that did not open
    }
    return worst;
}

void fail(const char *what)
{
    std::printf("journey: %s\n", what);
    std::printf("ratio 99\n");
    // _Exit neither flushes the streams nor runs destructors, so without this the lines above
    // could be lost. As the call never returns, callers may use a pointer after testing it for
    // null and failing.
    std::fflush(stdout);
    std::_Exit(1);
}

double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a longer field name with the same beginning from matching.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 here makes Linux reset the peak resident size, VmHWM. If the file cannot be
    // opened, the old peak silently stays.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void printMemory(const std::string &step)
{
    double inUseMb = 0;
    double freeMb = 0;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // Blocks that malloc maps on their own are not in uordblks, so they are added. Without glibc
    // both heap figures print as 0.
    inUseMb = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    freeMb = double(heap.fordblks) / (1024.0 * 1024.0);
#endif
    const double rss = statusMb("VmRSS");
    std::printf("memory %s rss %.0f peak %.0f in_use %.0f free %.0f\n", step.c_str(), rss, statusMb("VmHWM"),
                inUseMb, freeMb);
    // It is the resident size at this moment that is held against the limit; the peak is only
    // printed.
    check(step + "_rss_mb", rss, kPeakGoalMb);
}

Step::Step(Heartbeat &beat, std::string name) : m_beat(beat), m_name(std::move(name))
{
    // Everything from here on counts towards the step, so look-ups belong before it and the action
    // after it.
    m_beat.restart();
    m_clock.start();
}

double Step::elapsedMs() const
{
    return double(m_clock.nsecsElapsed()) / 1e6;
}

bool Step::until(const std::function<bool()> &done, int timeoutMs, double goalMs)
{
    const bool held = turnUntil(done, timeoutMs);
    const double ms = elapsedMs();
    if (!held)
        std::printf("step %s did not end within %d ms\n", m_name.c_str(), timeoutMs);
    // With a goal, a time-out is checked as the whole timeoutMs. Without one it is merely printed
    // and leaves no failed check, unlike in `settled`.
    if (goalMs > 0)
        check(m_name + "_ms", held ? ms : double(timeoutMs), goalMs);
    else
        std::printf("step %s_ms %.1f\n", m_name.c_str(), ms);
    check(m_name + "_stall_ms", m_beat.longestMs(), kStallGoalMs);
    m_beat.explain(m_name);
    printMemory(m_name);
    return held;
}

bool Step::settled(const std::function<bool()> &done, int timeoutMs)
{
    const bool held = turnUntil(done, timeoutMs);
    // Taken before the settling, so the printed time ends when `done` held, while the stall check
    // below also covers the quiet time after it. Work that the action puts off is caught that way.
    const double ms = elapsedMs();
    QElapsedTimer settling;
    settling.start();
    turnUntil([&] { return settling.elapsed() >= kSettleMs; }, kSettleMs * 10);
    std::printf("step %s_ms %.1f%s\n", m_name.c_str(), ms, held ? "" : " (did not end)");
    check(m_name + "_stall_ms", m_beat.longestMs(), kStallGoalMs);
    m_beat.explain(m_name);
    printMemory(m_name);
    if (!held)
        check(m_name + "_did_not_end", 1, 0);
    return held;
}

QWidget *shownWidget(const char *name)
{
    // Hidden windows and hidden widgets of the same name are passed over, so the first visible
    // match wins; null if there is none.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == QLatin1String(name))
            return top;
        for (QWidget *w : top->findChildren<QWidget *>(QLatin1String(name))) {
            if (w->isVisible())
                return w;
        }
    }
    return nullptr;
}

bool listed(const char *name)
{
    auto *list = shown<ui::RecordListView>(name);
    // Only the loading state is refused, so an empty list counts as listed too.
    return list && list->state() != ui::RecordListView::State::loading;
}

App::App(platform::Preferences &prefs, platform::CredentialStore &store, const QString &baseUrl)
{
    mark("services");
    services = test::wait(AppServices::start(prefs, store, baseUrl));
    mark("window");
    window = std::make_unique<MainWindow>();
    window->resize(1366, 768);
    root = std::make_unique<PosApp>(services->scope(), *window, QUrl());
    mark("show");
    window->show();
    window->activateWindow();
    // Without activation the run goes on with a warning.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    mark("root start");
    root->start();
    mark("root started");
}

App::~App()
{
    // Taken down before the window, which it was given by reference. The services outlive both,
    // because the wait below still needs them: sync is stopped first, then open requests get up to
    // two minutes to finish.
    root.reset();
    window.reset();
    services->syncService().stop();
    turnUntil([this] { return services->api().unfinished() == 0 && !services->syncService().isBusy(); },
              120000);
}

QWidget *App::top() const
{
    return window->navigator()->top();
}

bool App::atHome() const
{
    return top() && top()->objectName() == u"homeScreen";
}

pos::PosScreen *App::till() const
{
    return topOf<pos::PosScreen>();
}

bool App::tillUsable() const
{
    // Asking has a side effect: a visible "notNow" button is clicked away, so polling this also
    // clears such prompts.
    if (auto *notNow = shown<QAbstractButton>("notNow"))
        notNow->click();
    pos::PosScreen *t = till();
    if (!t || shown<QDialog>("shiftDialog"))
        return false;
    auto *pages = t->findChild<QStackedWidget *>(QStringLiteral("tillPages"));
    // An empty product area does not count as usable.
    return pages && pages->currentWidget()->objectName() == u"sellingLayout" &&
           t->productArea()->model()->rowCount() > 0;
}

bool signInOnScreen(App &app)
{
    if (!turnUntil([&] { return shown<QLineEdit>("email") != nullptr || app.atHome(); }, 60000))
        return false;
    // The app may arrive at home without asking for a sign-in, and then there is no form to fill.
    if (app.atHome())
        return true;
    QTest::keyClicks(shown<QLineEdit>("email"), QString::fromStdString(test::kDemoAdmin));
    QTest::keyClicks(shown<QLineEdit>("password"), QStringLiteral("demo1234"));
    QTest::mouseClick(shown<QPushButton>("login"), Qt::LeftButton);
    return turnUntil([&] { return app.atHome(); }, 60000);
}

QAbstractButton *homeTile(QWidget *home, const QString &title)
{
    if (!home)
        return nullptr;
    for (auto *tile : home->findChildren<QPushButton *>(QStringLiteral("homeTile"))) {
        auto *label = tile->findChild<QLabel *>(QStringLiteral("homeTileTitle"));
        if (label && label->text() == title)
            return tile;
    }
    // Some entries are no "homeTile" but a button whose object name is the title itself. These
    // must be visible to count.
    if (auto *tile = home->findChild<QAbstractButton *>(title); tile && tile->isVisible())
        return tile;
    return nullptr;
}

void goHome(App &app)
{
    app.window->navigator()->popToRoot();
    if (!turnUntil([&] { return app.atHome(); }, 10000))
        fail("no way back home");
}

void openTile(App &app, Heartbeat &beat, const std::string &step, const QString &title,
              const std::function<bool()> &done)
{
    goHome(app);
    QAbstractButton *tile = nullptr;
    // The tile may appear a little after home does, so it is polled for; the lambda leaves the
    // find in `tile`. This happens before the step starts and is not timed.
    turnUntil([&] { return (tile = homeTile(app.top(), title)) != nullptr; }, 10000);
    if (!tile)
        fail(qPrintable(QStringLiteral("no %1 on home").arg(title)));
    Step s(beat, step);
    tile->click();
    s.settled(done, kLongWaitMs);
}

void press(Heartbeat &beat, const std::string &step, const char *name, const std::function<bool()> &done)
{
    auto *button = shown<QAbstractButton>(name);
    // A missing button fails this step's check but lets the tour go on, unlike fail().
    if (!button) {
        std::printf("journey: no %s\n", name);
        check(step + "_missing", 1, 0);
        return;
    }
    Step s(beat, step);
    button->click();
    s.settled(done, kLongWaitMs);
}

void leave(App &app, Heartbeat &beat, const std::string &step)
{
    Step s(beat, step);
    // Works from any depth, as it pops everything above home.
    app.window->navigator()->popToRoot();
    s.settled([&] { return app.atHome(); }, 10000);
}

void back(App &app, Heartbeat &beat, const std::string &step, const std::function<bool()> &done)
{
    Step s(beat, step);
    app.window->navigator()->pop();
    s.settled(done, 10000);
}

void scrollThrough(Heartbeat &beat, const std::string &step, QAbstractScrollArea *area, int mostPages)
{
    if (!area) {
        std::printf("journey: nothing to scroll for %s\n", step.c_str());
        check(step + "_missing", 1, 0);
        return;
    }
    QScrollBar *bar = area->verticalScrollBar();
    Step s(beat, step);
    int pages = 0;
    // A page a turn, as fast as a held key repeats (about every 30 ms).
    while (bar->value() < bar->maximum() && pages < mostPages) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        ++pages;
        QElapsedTimer repeat;
        repeat.start();
        // These pauses are part of the step: ten pages take at least 300 ms, so its stall figure
        // says more than its time.
        turnUntil([&] { return repeat.elapsed() >= 30; }, 1000);
    }
    s.settled([] { return true; }, 1000);
    std::printf("journey: %s went %d pages (%d of %d)\n", step.c_str(), pages, bar->value(), bar->maximum());
}

void scanCode(const QString &code, QWidget *unfocused)
{
    quint64 at = quint64(QDateTime::currentMSecsSinceEpoch());
    // Sends a press and a release with the same made-up time, then moves the time on by 5 ms. For
    // "12" the keys are stamped t and t+5, and Return t+10, though no real time is waited.
    auto send = [&](int key, const QString &text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, Qt::NoModifier, text);
            e.setTimestamp(at);
            // Asked for each event because a key may move the focus; `unfocused` receives it when
            // nothing has the focus.
            QWidget *to = QApplication::focusWidget();
            QApplication::sendEvent(to ? to : unfocused, &e);
        }
        at += 5;
    };
    // Expects digits only, as the key code is counted up from Key_0.
    for (const QChar c : code)
        send(Qt::Key_0 + c.digitValue(), QString(c));
    send(Qt::Key_Return, QStringLiteral("\r"));
}

// Resident after a tour, once the owner rests: the freed heap is handed back
// only while the interface is quiet, so measured at once the figure says
// more about when the last walk ran than about what the tour kept. Both are
// printed; the rested one is checked.
double restedMb(const char *tour)
{
    const double atOnce = statusMb("VmRSS");
    QElapsedTimer resting;
    resting.start();
    // The walk starts after a quiet spell and runs on its own thread.
    turnUntil([&] { return resting.elapsed() >= 2500 && !returningFreedHeap() && releasesRunning() == 0; },
              30000);
    const double rested = statusMb("VmRSS");
    std::printf("journey: after the %s back-office tour %.0f MB resident at once, %.0f MB rested\n", tour,
                atOnce, rested);
    return rested;
}

} // namespace tandivo::journey
