/*
 * Checks an address by scheme and mode, then hands it to a launcher, either directly or through a
 * coroutine that waits for an outcome. open() and openWatched() make the check; the virtual launch
 * calls behind them do not repeat it. For a watched open the desktop launcher runs the opener as a
 * child process, whose exit, failed start or settle timer decides the single answer.
 */
#include "platform/url_launcher.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFuture>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace tandivo::platform {

bool UrlLauncher::allowed(const QUrl &url, Mode mode)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("file"))
        return mode == Mode::Default && url.isLocalFile() && url.host().isEmpty();
    if (scheme == QLatin1String("tel")) {
        // A number to dial and nothing else: digits and + - . ( ) * #.
        const QString number = url.path(QUrl::FullyDecoded);
        const auto dialled = [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringView(u"+-.()*#").contains(c);
        };
        // The number was decoded first, so "tel:*100%23" passes as *100#, while a bare # starts a
        // fragment and is refused.
        return mode == Mode::External && url.host().isEmpty() && !number.isEmpty() &&
               std::all_of(number.begin(), number.end(), dialled) && !url.hasQuery() && !url.hasFragment();
    }
    return false;
}

bool UrlLauncher::open(const QUrl &url, Mode mode)
{
    if (!allowed(url, mode))
        return false;
    return launch(url, mode);
}

QCoro::Task<bool> UrlLauncher::openWatched(QUrl url, Mode mode)
{
    if (!allowed(url, mode))
        co_return false;
    QCoro::Task<bool> launched = launchWatched(std::move(url), mode);
    co_return co_await std::move(launched);
}

QCoro::Task<bool> UrlLauncher::launchWatched(QUrl url, Mode mode)
{
    co_return launch(url, mode);
}

DesktopUrlLauncher::DesktopUrlLauncher(QString opener, std::chrono::milliseconds settle)
    : m_opener(std::move(opener)), m_settle(settle)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (m_opener.isEmpty())
        m_opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#endif
}

bool DesktopUrlLauncher::launch(const QUrl &url, Mode)
{
    return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopUrlLauncher::launchWatched(QUrl url, Mode mode)
{
    if (m_opener.isEmpty())
        co_return launch(url, mode);
    // The opener may wait for the browser it starts: the process lives on
    // its own and goes when it ends.
    // Owned by the application: one still running at its end is stopped then.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(m_opener);
    // The address travels as one argument without a shell, so an & in it needs no quoting.
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto promise = std::make_shared<QPromise<bool>>();
    auto decided = std::make_shared<bool>(false);
    // The first caller wins, as the promise may be finished only once. With a settle time of 5000
    // ms, exit code 3 after 200 ms answers false; the same exit after 6 seconds finds true already
    // given and only disposes of the process.
    const auto decide = [promise, decided](bool taken) {
        if (*decided)
            return;
        *decided = true;
        promise->addResult(taken);
        promise->finish();
    };
    QFuture<bool> outcome = promise->future();
    promise->start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, decide](int code, QProcess::ExitStatus status) {
                         decide(status == QProcess::NormalExit && code == 0);
                         process->deleteLater();
                     });
    // A program that never started emits no finished(), so this handler must both answer and
    // dispose of the process.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, decide](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return; // a crash ends in finished()
        decide(false);
        process->deleteLater();
    });
    // With the process as context, the timer's call is dropped once the process is deleted.
    QTimer::singleShot(m_settle, process, [decide] { decide(true); });
    // Started only after the handlers are connected, so that an early failure still reaches them
    // and the awaited future gets its answer.
    process->start();
    co_return co_await outcome;
}

} // namespace tandivo::platform
