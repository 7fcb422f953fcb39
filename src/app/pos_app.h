#pragma once

// The root view. Shows a spinner while it restores the session; when a
// token was restored, it starts the pull of reference data (the sync
// service retries a failed one), the settings load and the sync loop, none
// of them waited for. Then it shows the sign-in screen or the home screen,
// whichever the session calls for, and
// switches between them whenever the session changes (every 401 answer signs
// out and so returns to the sign-in screen). Only the first sign-in screen
// follows the start address (which may ask for sign-up). The offline strip
// sits above every page. When the database file was found damaged at
// start-up, or cannot be written, a snack bar says so and what to do. What
// became of a kept action no screen waits for (recorded, recorded after a
// restart, refused, set aside) is told in the snack bar too, those told
// together in one.
//
//     PosApp root(services->scope(), window, startAddress);
//     root.start();

#include <QCoro/QCoroTask>

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace tandivo {

class AppScope;
class MainWindow;
struct ActionReport;

class PosApp : public QObject
{
    Q_OBJECT
public:
    PosApp(AppScope &scope, MainWindow &window, QUrl startAddress = QUrl(), QObject *parent = nullptr);

    // Shows the spinner page and runs the start steps without waiting.
    void start();
    // The start steps; the sign-in or home screen shows when they end.
    QCoro::Task<> init();
    // What follows a sign-in or sign-up, when still signed in: the pull of
    // reference data, the settings load and the sync loop, started without
    // waiting for them, and a pass at once when the user has actions kept
    // from before.
    QCoro::Task<> afterSignIn();

    bool ready() const { return m_ready; }

    // Shown at start when the database file was found damaged and set aside.
    static QString damagedDatabaseText(const QString &setAsidePath);
    static constexpr std::chrono::milliseconds damagedDatabaseNoticeDuration{60000};
    // Shown at start when the database cannot be opened or written.
    static QString unwritableDatabaseText(const QString &folder, const QString &reason);
    // How long a told outcome of a kept action stays.
    static constexpr std::chrono::milliseconds toldDuration{8000};

Q_SIGNALS:
    void readyChanged();

private:
    void showHomeView();
    void tell(const ActionReport &report);

    AppScope &m_scope;
    MainWindow &m_window;
    QUrl m_startAddress;
    bool m_ready = false;
    QStringList m_told;
    QTimer m_tellSoon;
};

} // namespace tandivo
