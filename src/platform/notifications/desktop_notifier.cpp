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

// Servers may read a subset of HTML in the body; ours is plain text.
QString escapedBody(const QString &text)
{
    return text.toHtmlEscaped();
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

QCoro::Task<bool> DbusNotifier::show(int id, DesktopNotice notice)
{
    if (!m_bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const std::shared_ptr<std::map<int, uint>> serverIds = m_serverIds;
    const auto shown = serverIds->find(id);
    const uint replaces = shown == serverIds->end() ? 0u : shown->second;
    call << m_appName << replaces << QString() << notice.title << escapedBody(notice.body) << QStringList()
         << QVariantMap() << int(-1);
    QDBusPendingCall pending = m_bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qDebug() << "notification not shown:" << reply.errorName();
        co_return false;
    }
    (*serverIds)[id] = reply.arguments().constFirst().toUInt();
    co_return true;
}

QCoro::Task<> DbusNotifier::withdraw(int id)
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
