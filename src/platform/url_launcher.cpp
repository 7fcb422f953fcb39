#include "platform/url_launcher.h"

#include <QDesktopServices>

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
    return false;
}

bool UrlLauncher::open(const QUrl &url, Mode mode)
{
    if (!allowed(url, mode))
        return false;
    return launch(url, mode);
}

bool DesktopUrlLauncher::launch(const QUrl &url, Mode)
{
    return QDesktopServices::openUrl(url);
}

} // namespace tandivo::platform
