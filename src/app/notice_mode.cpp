#include "app/notice_mode.h"

#include "platform/notifications/desktop_notifier.h"
#include "platform/notifications/notification_schedule.h"
#include "services/cash/cash_notify.h"
#include "services/reports/summary_notify.h"

#include "core/async.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstring>

namespace tandivo {

namespace {

// The notices a timer may ask for, by the name NotificationSchedule gives their timers.
std::optional<platform::DesktopNotice> noticeNamed(const QString &name)
{
    if (name == platform::NotificationSchedule::noticeName(cash::cashReminderId))
        return cash::cashReminderNotice();
    if (name == platform::NotificationSchedule::noticeName(reports::dailySummaryId))
        return reports::dailySummaryNotice();
    return std::nullopt;
}

} // namespace

std::optional<QString> noticeAsked(int argc, char **argv)
{
    constexpr const char *option = "--notify";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0)
            return i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (std::strncmp(argv[i], "--notify=", std::strlen("--notify=")) == 0)
            return QString::fromLocal8Bit(argv[i] + std::strlen("--notify="));
    }
    return std::nullopt;
}

int showNoticeAndEnd(int &argc, char **argv, const QString &name)
{
    // A core application: nothing here opens a window or needs a display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tandivo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tandivo"));
    const std::optional<platform::DesktopNotice> notice = noticeNamed(name);
    if (!notice) {
        qWarning().noquote() << QStringLiteral("tandivo: no notice is called \"%1\"").arg(name);
        return 2;
    }
    platform::DbusNotifier notifier;
    const platform::NoticeId id{name, 0};
    auto show = [&]() -> QCoro::Task<> {
        const bool shown = co_await notifier.show(id, *notice);
        if (!shown)
            qWarning() << "tandivo: no notification server took the notice";
        QCoreApplication::exit(shown ? 0 : 1);
    };
    // Started from the loop: an exit asked before it runs would be lost.
    QMetaObject::invokeMethod(
        &app, [&] { startDetached(show()); }, Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace tandivo
