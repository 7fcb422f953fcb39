#pragma once

// What the journeys through the application window share: the interface
// thread's heartbeat, a step timed until its end holds and checked for its
// stall and the memory it leaves, the "check" lines and the ratio over them,
// the application made as main() makes it, and the moves a user makes
// (a home tile, a button, back, home).
//
//     Heartbeat beat;
//     Step step(beat, "payroll_open");
//     tile->click();
//     step.settled([] { return listed("employeeList"); }, 60000);

#include "app/app_services.h"
#include "app/main_window.h"
#include "app/pos_app.h"

#include "stall_sampler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractScrollArea;

namespace tandivo {
namespace platform {
class CredentialStore;
class Preferences;
} // namespace platform
namespace pos {
class PosScreen;
}
} // namespace tandivo

namespace tandivo::journey {

constexpr double kStallGoalMs = 50;
constexpr double kPeakGoalMb = 600;
// What a back-office step leaves to run after it (a free, a trim, a paint) counts in its stall.
constexpr int kSettleMs = 500;
constexpr int kLongWaitMs = 5 * 60000;

// Traced gaps and phases on stderr (TANDIVO_JOURNEY_TRACE).
bool tracing();
void mark(const char *what);

// The interface thread's turns: a 10 ms timer whose longest gap is the
// longest the thread did not turn.
class Heartbeat
{
public:
    Heartbeat();
    void restart();
    // What the thread was doing in the step's gaps, when one was over the goal.
    void explain(const std::string &step) const;
    double longestMs() const;

private:
    test::StallSampler m_sampler;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Prints "check <what> <value> <most>" and keeps it for the ratio.
void check(const std::string &what, double value, double most);
// The largest share of its most any check used (99 for a check whose most is 0 that failed).
double worstShare();
[[noreturn]] void fail(const char *what);

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char *field);
// The peak resident counts from now.
void resetPeak();
// Where the memory went after a step; its resident size checked against the goal.
void printMemory(const std::string &step);

// One step of a journey: timed from its start to the moment its end holds.
class Step
{
public:
    Step(Heartbeat &beat, std::string name);
    // Ends the step when `done` holds; prints its time (against `goalMs`
    // when it has one) and its longest stall. False on the time-out.
    bool until(const std::function<bool()> &done, int timeoutMs, double goalMs = 0);
    // As until(), and the stall over a settle window after the end too.
    bool settled(const std::function<bool()> &done, int timeoutMs);
    // The time since the step started.
    double elapsedMs() const;

private:
    Heartbeat &m_beat;
    std::string m_name;
    QElapsedTimer m_clock;
};

// The visible widget of that object name and type, in any window.
QWidget *shownWidget(const char *name);
template <typename T = QWidget> T *shown(const char *name)
{
    return qobject_cast<T *>(shownWidget(name));
}
template <typename T> T *shownDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<T *>(top); d && d->isVisible())
            return d;
    return nullptr;
}
// A record list of that name is shown and has ended its load.
bool listed(const char *name);

// The application as main() makes it, on a home and credential store that outlive it.
struct App
{
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PosApp> root;

    App(platform::Preferences &prefs, platform::CredentialStore &store, const QString &baseUrl);
    ~App();

    QWidget *top() const;
    bool atHome() const;
    pos::PosScreen *till() const;
    // The till sells: its products shown, no question above it (the shift's
    // opening question is answered "Not now" when it comes).
    bool tillUsable() const;
    template <typename T> T *topOf() const { return qobject_cast<T *>(top()); }
};

bool signInOnScreen(App &app);
// The home tile of that title (the tile grid's) or object name (the hotel home's).
QAbstractButton *homeTile(QWidget *home, const QString &title);
void goHome(App &app);
// Opens a home tile; the step ends when `done` holds.
void openTile(App &app, Heartbeat &beat, const std::string &step, const QString &title,
              const std::function<bool()> &done);
// Presses a button as a user does; the step ends when `done` holds.
void press(Heartbeat &beat, const std::string &step, const char *name, const std::function<bool()> &done);
// Back home from a screen; its memory goes back as it closes.
void leave(App &app, Heartbeat &beat, const std::string &step);
// One step back (a screen pushed over another).
void back(App &app, Heartbeat &beat, const std::string &step, const std::function<bool()> &done);
// Scrolls an area from top to bottom a page at a time, as the Page Down key
// does, turning the loop between pages; one step.
void scrollThrough(Heartbeat &beat, const std::string &step, QAbstractScrollArea *area, int mostPages = 400);

// Keys as a wedge scanner sends them: 5 ms apart by their time stamps, to
// the focused widget (`unfocused` when none has the focus).
void scanCode(const QString &code, QWidget *unfocused);

// Resident after a tour, once the owner rests.
double restedMb(const char *tour);

} // namespace tandivo::journey
