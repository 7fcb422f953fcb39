#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>

namespace tandivo::platform {

// Opens addresses outside the application: local print pages in the browser,
// and checkout pages and chat links in the application that handles them.
// Only web addresses are opened, local files only in the default mode and
// telephone links only externally;
// any other address is refused, whoever built it.
class UrlLauncher
{
public:
    enum class Mode {
        Default,  // the system's choice (local print pages)
        External, // handed to an outside application (checkout pages, chat links)
    };

    virtual ~UrlLauncher() = default;

    // True when the address was handed on; false when it was refused or the
    // system could not open it.
    bool open(const QUrl &url, Mode mode = Mode::Default);

    // As open(), and waits until the handler has taken the address: false
    // also when the handler ends in failure soon after its start (no browser
    // could be started), which open() cannot see.
    QCoro::Task<bool> openWatched(QUrl url, Mode mode = Mode::Default);

    // Whether open() would hand this address on at all.
    static bool allowed(const QUrl &url, Mode mode);

protected:
    virtual bool launch(const QUrl &url, Mode mode) = 0;
    // Without a way to watch the handler, what launch() says.
    virtual QCoro::Task<bool> launchWatched(QUrl url, Mode mode);
};

// The desktop's own handlers (QDesktopServices). Where the desktop opens
// addresses with an opener program (xdg-open), a watched open runs it: an
// opener that cannot start, or ends in failure within `settle`, is a
// failure; one still running then (it waits for the browser) has taken it.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    static constexpr std::chrono::milliseconds defaultSettle{5000};

    // `opener`: the program to run; the desktop's own when empty.
    explicit DesktopUrlLauncher(QString opener = {}, std::chrono::milliseconds settle = defaultSettle);

protected:
    bool launch(const QUrl &url, Mode mode) override;
    QCoro::Task<bool> launchWatched(QUrl url, Mode mode) override;

private:
    QString m_opener;
    std::chrono::milliseconds m_settle;
};

// Records what would have been opened, for tests and the demo.
class RecordingUrlLauncher final : public UrlLauncher
{
public:
    struct Opened
    {
        QUrl url;
        Mode mode;
    };

    QList<Opened> opened;
    // What launch() answers.
    bool succeed = true;
    // Whether the handler, once started, takes the address; false as when it
    // ends in failure soon after its start, which only a watched open sees.
    bool handlerTakes = true;

protected:
    bool launch(const QUrl &url, Mode mode) override
    {
        opened.push_back({url, mode});
        return succeed;
    }
    QCoro::Task<bool> launchWatched(QUrl url, Mode mode) override
    {
        const bool taken = launch(url, mode) && handlerTakes;
        co_return taken;
    }
};

} // namespace tandivo::platform
