/*
 * Drives the root page of the window from start to sign-out. start() puts up the spinner and sets
 * init() going; init() restores the session, then hands over to showHomeView(), which picks the
 * page from the session's state and runs again on each later change. The sign-in screen calls back
 * into afterSignIn(). Apart from that, outcomes of kept actions gather in m_told until m_tellSoon
 * fires. The scope and the window are held by reference, so both must outlive this object.
 */
#include "app/pos_app.h"

#include "app/main_window.h"
#include "features/auth/login_screen.h"
#include "features/home/home_screen.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/navigation/navigator.h"
#include "shared/offline_bar.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"

#include "core/async.h"
#include "data/local/app_database.h"
#include "platform/app_paths.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"

#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace tandivo {

namespace {

// The page is returned without a parent; the layout and the spinner belong to it and go when it
// goes.
QWidget *spinnerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("startPage"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(40, page), 0, Qt::AlignCenter);
    return page;
}

} // namespace

PosApp::PosApp(AppScope &scope, MainWindow &window, QUrl startAddress, QObject *parent)
    : QObject(parent), m_scope(scope), m_window(window), m_startAddress(std::move(startAddress))
{
    auto *strip = new OfflineBar(scope.clock());
    strip->follow(scope.syncServiceIfAny());
    window.setTopStrip(strip);

    Session &session = scope.session();
    // Connected here rather than in init(), so a failure signalled while the session is being
    // restored is caught too.
    connect(&session, &Session::rememberFailed, this,
            [this] { SnackBar::show(m_window.navigator(), auth::LoginScreen::rememberNoticeText()); });

    // Outcomes that come one after another (a pass sending several) are told in one.
    m_tellSoon.setSingleShot(true);
    // tell() restarts this wait each time: outcomes at 0 ms and 200 ms show together at 500 ms.
    m_tellSoon.setInterval(300);
    connect(&m_tellSoon, &QTimer::timeout, this, [this] {
        SnackBar::show(m_window.navigator(), m_told.join(QLatin1Char('\n')), SnackBar::defaultBackground,
                       toldDuration);
        // Emptied once shown, or the next notice would repeat these lines.
        m_told.clear();
    });
    connect(&scope.syncEngine().actions(), &ActionStore::told, this,
            [this](const ActionReport &report) { tell(report); });
}

QString PosApp::damagedDatabaseText(const QString &setAsidePath)
{
    return tr("This till's database was damaged. It was set aside as %1 and a new one was started; the sales "
              "not yet uploaded and the held orders that could still be read were carried over, and the "
              "catalogue comes back with the next sync. Keep that file for your support contact.")
        .arg(QDir::toNativeSeparators(setAsidePath));
}

QString PosApp::unwritableDatabaseText(const QString &folder, const QString &reason)
{
    // The two-argument arg() fills both places in one go, so a "%2" inside the folder's name stays
    // as it is.
    return tr("This till cannot save sales: its database in %1 cannot be written (%2). Nothing sold here "
              "would be kept. Make that folder writable, or free its disk, and start the till again.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

void PosApp::start()
{
    m_window.navigator()->resetTo(spinnerPage());
    startDetached(init());
}

QCoro::Task<> PosApp::init()
{
    Session &session = m_scope.session();
    SettingsProvider &settings = m_scope.settings();
    SyncService &sync = m_scope.syncService();
    // The object may be destroyed while the restore is awaited, so this is checked before any
    // member is touched again.
    QPointer<PosApp> self(this);

    co_await session.restore();
    if (!self)
        co_return;
    if (session.signedIn()) {
        // Home and the till work from what is stored while the pull runs,
        // however long it takes.
        sync.pullReferenceData(session.branchId());
        startDetached(settings.load());
        sync.start();
    }
    m_ready = true;
    // Connected only after the restore, so changes signalled during it do not replace the spinner
    // early.
    connect(&session, &Session::changed, this, &PosApp::showHomeView);
    showHomeView();
    const db::AppDatabase &database = m_scope.database();
    // One notice at most: when the file was set aside and cannot be written either, only the write
    // problem is told.
    if (const std::optional<QString> &problem = database.writeProblem())
        SnackBar::show(m_window.navigator(), unwritableDatabaseText(platform::appDocumentsDir(), *problem),
                       SnackBar::defaultBackground, damagedDatabaseNoticeDuration);
    else if (const std::optional<QString> &aside = database.setAsideFile())
        SnackBar::show(m_window.navigator(), damagedDatabaseText(*aside), SnackBar::defaultBackground,
                       damagedDatabaseNoticeDuration);
    // Sent last, so a listener finds ready() true and the spinner already replaced.
    Q_EMIT readyChanged();
}

QCoro::Task<> PosApp::afterSignIn()
{
    Session &session = m_scope.session();
    if (!session.signedIn())
        co_return;
    m_scope.syncService().pullReferenceData(session.branchId());
    startDetached(m_scope.settings().load());
    m_scope.syncService().start(); // does nothing while the loop runs
    // What this user confirmed before and is still kept goes out now, not at the next timed pass.
    QPointer<PosApp> self(this);
    // Declared outside the try so that the pass below runs outside it too: an error in counting is
    // dropped, while one from tick() leaves this task and reaches the asynchronous-error handler.
    db::KeptCounts kept;
    try {
        QCoro::Task<db::KeptCounts> counting = m_scope.syncEngine().actions().counts();
        kept = co_await std::move(counting);
    } catch (const std::exception &) {
        co_return; // the loop's next pass counts again
    }
    // While the count was awaited this object may have gone or the user signed out. self is tested
    // first because m_scope is a member.
    if (self && kept.mine > 0 && m_scope.session().signedIn())
        co_await m_scope.syncService().tick();
}

void PosApp::tell(const ActionReport &report)
{
    m_told << report.text(m_scope.settings().settings().currency);
    m_tellSoon.start();
}

void PosApp::showHomeView()
{
    Navigator *navigator = m_window.navigator();
    // Only the bottom page is compared. When it already suits the session nothing is reset, so
    // pages open above it stay; the spinner page matches neither screen and is always replaced.
    QWidget *root = navigator->depth() > 0 ? navigator->widget(0) : nullptr;
    if (m_scope.session().signedIn()) {
        if (!qobject_cast<home::HomeScreen *>(root))
            navigator->resetTo(new home::HomeScreen(m_scope));
    } else if (!qobject_cast<auth::LoginScreen *>(root)) {
        // The start address is the process's: only the first sign-in screen follows it.
        navigator->resetTo(new auth::LoginScreen(
            m_scope, [this] { startDetached(afterSignIn()); }, std::exchange(m_startAddress, QUrl())));
    }
}

} // namespace tandivo
