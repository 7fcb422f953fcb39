#include "platform/notifications/desktop_notifier.h"

#include <QCoro/QCoroDBusPendingCall>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDebug>
#include <QStringList>
#include <QVariantMap>

namespace tandivo::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// A server that announces "body-markup" reads a subset of HTML in the body,
// so our plain text is escaped for it; any other shows the text as sent.
QString bodyFor(const QString &text, bool markup)
{
    return markup ? text.toHtmlEscaped() : text;
}

// Whether the server reads markup in the body; a server that does not say reads none.
QCoro::Task<bool> readsMarkup(QDBusConnection bus)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    QDBusPendingCall pending = bus.asyncCall(ask);
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return false;
    co_return reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
}

} // namespace

DbusNotifier::DbusNotifier(QDBusConnection bus, QString appName) : m_bus(std::move(bus)), m_appName(std::move(appName))
{
}

QCoro::Task<bool> DbusNotifier::serverPresent()
{
    if (!m_bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
    QDBusPendingCall pending = m_bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<bool> DbusNotifier::show(NoticeId id, DesktopNotice notice)
{
    if (!m_bus.isConnected())
        co_return false;
    // Copies: the notifier may go while a call waits on the bus.
    const QDBusConnection bus = m_bus;
    const QString appName = m_appName;
    const std::shared_ptr<std::map<NoticeId, uint>> serverIds = m_serverIds;
    // Asked each time: the desktop's server may have been replaced since.
    const bool markup = co_await readsMarkup(bus);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const auto shown = serverIds->find(id);
    const uint replaces = shown == serverIds->end() ? 0u : shown->second;
    call << appName << replaces << QString() << notice.title << bodyFor(notice.body, markup) << QStringList()
         << QVariantMap() << int(-1);
    QDBusPendingCall pending = bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qDebug() << "notification not shown:" << reply.errorName();
        co_return false;
    }
    (*serverIds)[id] = reply.arguments().constFirst().toUInt();
    co_return true;
}

QCoro::Task<> DbusNotifier::withdraw(NoticeId id)
{
    const auto shown = m_serverIds->find(id);
    if (shown == m_serverIds->end() || !m_bus.isConnected())
        co_return;
    const uint serverId = shown->second;
    m_serverIds->erase(shown);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << serverId;
    QDBusPendingCall pending = m_bus.asyncCall(call);
    co_await pending;
}

} // namespace tandivo::platform
