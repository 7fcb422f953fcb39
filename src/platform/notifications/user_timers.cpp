/*
 * Turns a job into a pair of systemd unit files and drives the user manager over D-Bus to load,
 * start and enable them. Both arm and disarm first take a turn from the queue in the shared state
 * and hold it to their end, so files and manager calls of two steps do not mix. Arming goes in a
 * fixed order: files, reload, restart, enable. A failed write, reload or restart is undone through
 * takeBack, which relies on its caller's turn. Each coroutine holds its own pointer to the state
 * and does not need the object that started it.
 */
#include "platform/notifications/user_timers.h"

#include "platform/notifications/turn_queue.h"

#include <QCoro/QCoroDBusPendingCall>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tandivo::platform {

struct SystemdTimerState
{
    QDBusConnection bus;
    QString folder;
    // Orders the steps that share this state; two SystemdUserTimers objects do not wait for each
    // other.
    std::shared_ptr<TurnQueue> turns = std::make_shared<TurnQueue>();
};

namespace {

const QString kManagerService = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");

QDBusMessage managerCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kManagerService, kManagerPath, kManagerInterface, method);
}

// Both parameters are taken by value, so they live in the coroutine while it waits. A failed call
// comes back as an error message, not as an exception, so callers look at the reply's type.
QCoro::Task<QDBusMessage> send(QDBusConnection bus, QDBusMessage call)
{
    QDBusPendingCall pending = bus.asyncCall(call);
    co_return co_await pending;
}

// Anything but a proper reply counts as refused, a timeout or a lost connection included. It just
// logs: the caller decides whether to give up, as arm does after a reload but not after an enable.
bool refused(const QDBusMessage &reply, const char *step)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return false;
    qDebug().noquote() << QStringLiteral("user timer: %1 refused: %2 %3")
                              .arg(QLatin1String(step), reply.errorName(), reply.errorMessage());
    return true;
}

// Asked of the bus, so that nothing is started on demand to answer.
QCoro::Task<bool> managerPresent(QDBusConnection bus)
{
    if (!bus.isConnected())
        co_return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << kManagerService;
    const QDBusMessage reply = co_await send(bus, ask);
    // An error or an empty reply counts as no manager.
    co_return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
        reply.arguments().constFirst().toBool();
}

// Whether the manager reads units from `folder`; one that does not say is taken to.
QCoro::Task<bool> readsFolder(QDBusConnection bus, QString folder)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(kManagerService, kManagerPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ask << kManagerInterface << QStringLiteral("UnitPath");
    const QDBusMessage reply = co_await send(bus, ask);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return true;
    // The property arrives wrapped in a D-Bus variant, which has to be opened before the list of
    // paths can be read.
    const QStringList read = reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
    const QFileInfo mine(folder);
    // The first comparison is of path text and works for a folder not made yet. The second follows
    // symbolic links, but gives an empty path for a missing folder; without the check for empty,
    // two different missing folders would count as the same.
    co_return std::any_of(read.begin(), read.end(), [&mine](const QString &path) {
        const QFileInfo theirs(path);
        return QDir::cleanPath(theirs.absoluteFilePath()) == QDir::cleanPath(mine.absoluteFilePath()) ||
               (!mine.canonicalFilePath().isEmpty() &&
                theirs.canonicalFilePath() == mine.canonicalFilePath());
    });
}

bool plainName(const QString &name)
{
    // The name becomes part of file paths and unit names, so slashes and dots are kept out:
    // "tandivo-daily-summary" passes, "../x" and "Daily" do not.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return plain.match(name).hasMatch();
}

struct UnitFiles
{
    QString timer;
    QString service;
    QString wants; // the link that enabling makes
};

UnitFiles filesOf(const SystemdTimerState &state, const QString &name)
{
    const QDir folder(state.folder);
    return {folder.filePath(name + QStringLiteral(".timer")),
            folder.filePath(name + QStringLiteral(".service")),
            folder.filePath(QStringLiteral("timers.target.wants/") + name + QStringLiteral(".timer"))};
}

// The link is tested as a link because exists() follows it, and would miss one whose timer file is
// already gone.
bool anyLeft(const UnitFiles &files)
{
    return QFileInfo::exists(files.timer) || QFileInfo::exists(files.service) ||
           QFileInfo(files.wants).isSymLink();
}

void removeFiles(const UnitFiles &files)
{
    // A missing file makes remove() fail without harm, so a half-written set can be removed too.
    QFile::remove(files.timer);
    QFile::remove(files.service);
    if (QFileInfo(files.wants).isSymLink())
        QFile::remove(files.wants);
}

// Written beside it and moved over it, so that the manager never reads half
// a file; made readable by its owner only before anything is written in it.
bool writePrivately(const QString &path, const QByteArray &text)
{
    // In the same folder, so that the rename stays within one file system. A leftover part file
    // must go first, since NewOnly refuses to open an existing one.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // Flushed here so that a write error, such as a full disk, shows before the old file is
    // replaced.
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    std::error_code error;
    // This rename replaces an existing target, which QFile::rename refuses to do.
    if (written)
        std::filesystem::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData(),
                                error);
    if (!written || error) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    // One we make is the user's alone; one found is left as it is.
    return QDir().mkpath(path) &&
           QFile::setPermissions(path,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The full date in OnCalendar matches a single moment, so the timer fires once. Without
// AccuracySec the manager may delay it by up to a minute, its default.
QByteArray timerText(const TimerJob &job)
{
    return QStringLiteral("# Armed by Tandivo, written again at each arming and removed when taken back.\n"
                          "[Unit]\n"
                          "Description=Tandivo notice\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=%1\n"
                          "AccuracySec=1s\n"
                          "Unit=%2.service\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(calendarFor(job.at), job.name)
        .toUtf8();
}

// There is no [Install] section, as the timer is what starts this unit. The command goes in with
// the single arg() call and is not scanned again, so a "%1" inside it stays as it is.
QByteArray serviceText(const QString &execStart)
{
    return QStringLiteral("# Armed by Tandivo, written again at each arming and removed when taken back.\n"
                          "[Unit]\n"
                          "Description=Tandivo notice\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=%1\n")
        .arg(execStart)
        .toUtf8();
}

// Stops, disables and removes what is armed under `name`; the caller holds the turn.
QCoro::Task<> takeBack(std::shared_ptr<SystemdTimerState> state, QString name)
{
    // With none of the three files present it ends here, without a call on the bus.
    const UnitFiles files = filesOf(*state, name);
    if (!anyLeft(files))
        co_return;
    const bool present = co_await managerPresent(state->bus);
    if (present) {
        const QString timer = name + QStringLiteral(".timer");
        // Stopped before its files go: a loaded timer would keep running without them.
        QDBusMessage stop = managerCall(QStringLiteral("StopUnit"));
        stop << timer << QStringLiteral("replace");
        co_await send(state->bus, stop); // refused when it was never loaded: nothing to stop
        QDBusMessage disable = managerCall(QStringLiteral("DisableUnitFiles"));
        // False means the lasting links, not those that are kept until the next restart of the
        // computer.
        disable << QStringList{timer} << false;
        co_await send(state->bus, disable);
    }
    // Done whether or not the manager answered or agreed, so that no later login finds the units.
    removeFiles(files);
    if (present) {
        const QDBusMessage reload = managerCall(QStringLiteral("Reload"));
        refused(co_await send(state->bus, reload), "reload after removing");
    }
}

QCoro::Task<bool> arm(std::shared_ptr<SystemdTimerState> state, TimerJob job)
{
    // Held across every wait below. takeBack must not take a turn of its own: it would wait for
    // this one, which ends after it.
    const TurnQueue::Turn turn = co_await TurnQueue::take(state->turns);
    const UnitFiles files = filesOf(*state, job.name);
    const std::optional<QString> exec = execStartFor(job.program, job.arguments);
    if (!plainName(job.name) || !exec || !job.at.isValid()) {
        qDebug() << "user timer: cannot be written for this program or moment";
        // An earlier arming under the name goes as well, since false tells the caller that nothing
        // is left armed.
        co_await takeBack(state, job.name);
        co_return false;
    }
    // Not a folder the manager reads (the demo's own, under TANDIVO_HOME):
    // nothing is written, nor the manager troubled.
    if (!co_await managerPresent(state->bus) || !co_await readsFolder(state->bus, state->folder)) {
        removeFiles(files); // none should find them later
        co_return false;
    }
    // The service comes first because the timer refers to it.
    if (!makeFolder(state->folder) || !writePrivately(files.service, serviceText(*exec)) ||
        !writePrivately(files.timer, timerText(job))) {
        qDebug() << "user timer: the unit folder cannot be written";
        // One of the two files may be new already and the other still that of an earlier arming;
        // both go.
        co_await takeBack(state, job.name);
        co_return false;
    }
    const QString timer = job.name + QStringLiteral(".timer");
    // The manager works from the units it has loaded, so without this the restart would use the
    // earlier moment.
    const QDBusMessage reload = managerCall(QStringLiteral("Reload"));
    if (refused(co_await send(state->bus, reload), "reload")) {
        co_await takeBack(state, job.name);
        co_return false;
    }
    // A restart counts from the new moment, also for a timer that has
    // already fired (a start would leave that one as it is).
    QDBusMessage restart = managerCall(QStringLiteral("RestartUnit"));
    restart << timer << QStringLiteral("replace");
    if (refused(co_await send(state->bus, restart), "restart")) {
        co_await takeBack(state, job.name);
        co_return false;
    }
    // Not enabled, it still fires in this login; the next start of the
    // application arms it again.
    QDBusMessage enable = managerCall(QStringLiteral("EnableUnitFiles"));
    // False makes the link outlast a restart of the computer; true replaces a link of that name
    // that points elsewhere.
    enable << QStringList{timer} << false << true;
    refused(co_await send(state->bus, enable), "enable");
    co_return true;
}

QCoro::Task<> disarm(std::shared_ptr<SystemdTimerState> state, QString name)
{
    // An arm asked for earlier under this name ends first, so its files are there to be taken
    // back.
    const TurnQueue::Turn turn = co_await TurnQueue::take(state->turns);
    if (plainName(name))
        co_await takeBack(state, name);
}

QString quotedWord(QString word)
{
    // Backslashes go first, or those added for the quotes would be doubled in turn. Thus say "50%"
    // becomes "say \"50%%\"".
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    word.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    word.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + word + QLatin1Char('"');
}

// A line break inside a word would end the ExecStart line and begin another line of the unit file.
bool hasControl(const QString &word)
{
    return std::any_of(word.begin(), word.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

QString calendarFor(const QDateTime &at)
{
    const QTimeZone zone = at.timeZone();
    const QString name = QString::fromUtf8(zone.id());
    // Zones that are a bare offset, such as "UTC+02:00", fail this test and are written in UTC.
    const bool named = zone.isValid() && (name.contains(QLatin1Char('/')) || name == u"UTC");
    constexpr qint64 threeHours = 3 * 3600;
    // For 2026-03-29 04:00 in Berlin the offset is one hour at 23:00 UTC the day before and two
    // hours at 05:00 UTC, so the result is "2026-03-29 02:00:00 UTC".
    if (named && zone.offsetFromUtc(at.addSecs(-threeHours)) == zone.offsetFromUtc(at.addSecs(threeHours)))
        return at.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + name;
    return at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
}

std::optional<QString> execStartFor(const QString &program, const QStringList &arguments)
{
    const bool unsafe = std::any_of(program.begin(), program.end(), [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\');
    });
    if (!program.startsWith(QLatin1Char('/')) || program.endsWith(QLatin1Char('/')) || unsafe ||
        hasControl(program))
        return std::nullopt;
    // The colon stands before the opening quote: /usr/bin/tandivo with --notify and daily-summary
    // gives :"/usr/bin/tandivo" "--notify" "daily-summary".
    QStringList words{QLatin1Char(':') + quotedWord(program)};
    for (const QString &argument : arguments) {
        // One such argument rejects the whole command; quotes and backslashes are accepted here,
        // since quotedWord escapes them.
        if (hasControl(argument))
            return std::nullopt;
        words << quotedWord(argument);
    }
    return words.join(QLatin1Char(' '));
}

QCoro::Task<bool> NoUserTimers::reachable()
{
    co_return false;
}

QCoro::Task<bool> NoUserTimers::schedule(TimerJob)
{
    co_return false;
}

QCoro::Task<> NoUserTimers::cancel(QString)
{
    co_return;
}

SystemdUserTimers::SystemdUserTimers(QDBusConnection bus, QString unitFolder)
    : m_state(std::make_shared<SystemdTimerState>(SystemdTimerState{std::move(bus), std::move(unitFolder)}))
{}

SystemdUserTimers::~SystemdUserTimers() = default;

QCoro::Task<bool> SystemdUserTimers::reachable()
{
    // Takes no turn, as it changes nothing: the answer can come while an arm is under way.
    return managerPresent(m_state->bus);
}

QCoro::Task<bool> SystemdUserTimers::schedule(TimerJob job)
{
    return arm(m_state, std::move(job));
}

QCoro::Task<> SystemdUserTimers::cancel(QString name)
{
    return disarm(m_state, std::move(name));
}

} // namespace tandivo::platform
