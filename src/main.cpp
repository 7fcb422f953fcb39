/*
 * Starts the till. A notice request is settled first; otherwise the application object, theme and
 * stores are made, and a detached coroutine brings up the services, the window and PosApp one
 * after another, showing the window last. When the services cannot start, the process ends with
 * code 1.
 */
#include "app/app_services.h"
#include "app/main_window.h"
#include "app/notice_mode.h"
#include "app/pos_app.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include "core/async.h"
#include "core/build_stamp.h"
#include "core/heap_reuse.h"
#include "services/errors/guarded_application.h"
#include "shared/ui/theme.h"

#include <QCommandLineParser>
#include <QDebug>

using namespace tandivo;

namespace {

// The start address: the first argument, e.g. "tandivo:?signup=1".
QUrl startAddress(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("The start address."));
    // Unlike process, parse does not end the program on an unknown option; positional arguments
    // after the first are ignored.
    parser.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    return positional.isEmpty() ? QUrl() : QUrl(positional.first());
}

} // namespace

int main(int argc, char **argv)
{
    // Started by a timer of the desktop's, to show a notice and end.
    if (const std::optional<QString> notice = noticeAsked(argc, argv))
        return showNoticeAndEnd(argc, argv, *notice);

    keepFreedHeapForReuse();
    GuardedApplication app(argc, argv);
    watchInterfaceForHeapReturn();
    QApplication::setApplicationName(QStringLiteral("Tandivo"));
    QApplication::setOrganizationName(QStringLiteral("Tandivo"));
    ui::applyTheme(app);

    platform::SettingsPreferences preferences;
    platform::KeychainCredentialStore credentials;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PosApp> root;

    // Every start-up step ends before the next begins, and before the first frame.
    auto run = [&]() -> QCoro::Task<> {
        // The coroutine reaches main's locals through the closure, so run is a named variable that
        // outlives exec; a temporary would be gone after the first suspension.
        try {
            services = co_await AppServices::start(preferences, credentials, cloudEndpoint());
        } catch (const std::exception &e) {
            qCritical().noquote() << "Tandivo could not start:" << e.what();
            // This can run before app.exec(), when exit would have no effect; queued, it waits for
            // the loop.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
            co_return;
        }
        window = std::make_unique<MainWindow>();
        root =
            std::make_unique<PosApp>(services->scope(), *window, startAddress(QCoreApplication::arguments()));
        root->start();
        window->showWithinScreen();
    };
    startDetached(run());
    const int status = app.exec();
    // PosApp was given the window and the services' scope, so it goes first and the services last,
    // while the application and the stores still exist.
    root.reset();
    window.reset();
    services.reset();
    return status;
}
