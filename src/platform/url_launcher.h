#pragma once

#include <QList>
#include <QUrl>

namespace tandivo::platform {

// Opens addresses outside the application: local print pages in the browser,
// and checkout pages and chat links in the application that handles them.
// Only web addresses are opened, and local files only in the default mode;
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

    // Whether open() would hand this address on at all.
    static bool allowed(const QUrl &url, Mode mode);

protected:
    virtual bool launch(const QUrl &url, Mode mode) = 0;
};

// The desktop's own handlers (QDesktopServices).
class DesktopUrlLauncher final : public UrlLauncher
{
protected:
    bool launch(const QUrl &url, Mode mode) override;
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

protected:
    bool launch(const QUrl &url, Mode mode) override
    {
        opened.push_back({url, mode});
        return succeed;
    }
};

} // namespace tandivo::platform
