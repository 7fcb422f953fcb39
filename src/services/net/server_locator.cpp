/*
 * Decides which base address the till talks to and finds shop servers on the local networks. Until
 * load() or setShopServer() has set a choice, resolve() answers with the cloud address. resolve()
 * and findShopServers() both rest on probe(), which turns every failure into none, so neither has
 * to handle an unreachable host. discover() builds its list with candidates() and hands it to
 * findShopServers(), which keeps the servers that call themselves "shop".
 */
#include "services/net/server_locator.h"

#include "core/json_convert.h"
#include "data/remote/reply_deadline.h"
#include "platform/preferences.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <vector>

namespace tandivo {

namespace {

struct ReplyDeleter
{
    // Deletion waits for the event loop, as the coroutine may have been resumed from one of the
    // reply's own signals.
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};

// A health record is a few dozen bytes; a scan must not buffer whatever a
// host on the network streams at it.
constexpr qint64 maxHealthBytes = qint64(64) * 1024;

std::optional<ServerLocator::Health> readHealth(const QByteArray &body)
{
    const boost::json::value v = json::parse(body);
    const boost::json::object *o = v.if_object();
    if (!o)
        return std::nullopt;
    const boost::json::value *service = json::member(*o, "service");
    if (!service || !service->is_string() || service->get_string() != "tandivo")
        return std::nullopt;
    const boost::json::value *ok = json::member(*o, "ok");
    const boost::json::value *role = json::member(*o, "role");
    // Without "ok", or with one that is no boolean, the server still counts as found, with ok
    // false.
    return ServerLocator::Health{ok && ok->is_bool() && ok->get_bool(),
                                 role ? json::textForm(*role) : QStringLiteral("cloud")};
}

} // namespace

ServerLocator::ServerLocator(QString cloudUrl, platform::Preferences &preferences)
    : m_cloudUrl(std::move(cloudUrl)), m_preferences(preferences)
{}

void ServerLocator::load()
{
    const std::optional<QString> stored = m_preferences.text(QString::fromLatin1(shopServerKey));
    m_shopServerUrl = stored && !stored->isEmpty() ? stored : std::nullopt;
}

QCoro::Task<QString> ServerLocator::resolve()
{
    // co_return of a member lvalue would move it out (QCoro takes U&& and
    // moves): every answer is a copy.
    QString cloud = m_cloudUrl;
    if (!m_shopServerUrl)
        co_return cloud;
    // Copied before the wait, so a choice changed during the probe does not alter this answer.
    QString shop = *m_shopServerUrl;
    const std::optional<Health> health = co_await probe(shop, nullptr, m_probeTimeout);
    if (health)
        co_return shop;
    co_return cloud;
}

void ServerLocator::setShopServer(std::optional<QString> address)
{
    // A text without a usable host gives none here, so it clears the earlier choice rather than
    // keeping it.
    m_shopServerUrl = normalise(address);
    const QString key = QString::fromLatin1(shopServerKey);
    if (m_shopServerUrl)
        m_preferences.setValue(key, *m_shopServerUrl);
    else
        m_preferences.remove(key);
    m_preferences.sync();
}

QCoro::Task<std::optional<ServerLocator::Health>>
ServerLocator::probe(QString url, QNetworkAccessManager *client, std::chrono::milliseconds timeout)
{
    // Declared before the reply and so destroyed after it: the client must last as long as the
    // request it runs.
    std::unique_ptr<QNetworkAccessManager> own;
    if (!client) {
        own = std::make_unique<QNetworkAccessManager>();
        client = own.get();
    }
    try {
        const QUrl address(url + QStringLiteral("/health"));
        const QString scheme = address.scheme();
        // QNetworkAccessManager also opens schemes such as file:, so anything but http and https
        // stops before a request is made.
        if (!address.isValid() || address.host().isEmpty() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            co_return std::nullopt;
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(client->get(request));
        const ReceivedReply received = co_await receiveWithin(reply.get(), timeout, maxHealthBytes);
        if (received.end != ReplyEnd::Finished ||
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 ||
            reply->error() != QNetworkReply::NoError)
            co_return std::nullopt;
        co_return readHealth(received.body);
    } catch (...) {
        co_return std::nullopt;
    }
}

std::optional<QString> ServerLocator::normalise(const std::optional<QString> &text)
{
    QString t = text ? text->trimmed() : QString();
    if (t.isEmpty())
        return std::nullopt;
    if (!t.startsWith(QLatin1String("http://")) && !t.startsWith(QLatin1String("https://")))
        t.prepend(QLatin1String("http://"));
    QUrl url(t);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const int schemeDefault = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port() == -1 || url.port() == schemeDefault)
        url.setPort(defaultPort);
    QString out = url.toString();
    // probe() appends "/health", so a slash left here would be doubled.
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

QStringList ServerLocator::candidates(const platform::NetworkInterfaces &interfaces, int port)
{
    QStringList out;
    try {
        const QList<platform::InterfaceAddress> addresses = interfaces.addresses();
        const QString portText = QString::number(port);
        for (const platform::InterfaceAddress &a : addresses) {
            if (a.loopback)
                continue;
            const QStringList parts = a.address.split(QLatin1Char('.'));
            // An IPv6 address such as "fe80::1" has no dots, gives one part and is passed over.
            if (parts.size() != 4)
                continue;
            const QString prefix =
                parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2] + QLatin1Char('.');
            for (int n = 1; n <= 254; ++n) {
                const QString host = prefix + QString::number(n);
                if (host != a.address)
                    out << QStringLiteral("http://") + host + QLatin1Char(':') + portText;
            }
        }
    } catch (...) {
        // The listing failed: what was gathered stands.
    }
    return out;
}

QCoro::Task<QStringList> ServerLocator::discover(const platform::NetworkInterfaces &interfaces, int port,
                                                 std::chrono::milliseconds timeout)
{
    // Not a coroutine itself: the list is built before this returns, so `interfaces` is not needed
    // while the probes run.
    return findShopServers(candidates(interfaces, port), timeout);
}

QCoro::Task<QStringList> ServerLocator::findShopServers(QStringList candidates,
                                                        std::chrono::milliseconds timeout)
{
    QNetworkAccessManager client;
    QStringList found;
    // 253 candidates make eight groups, the last of 29; if none answers, at 600 ms a group the
    // scan takes about 4.8 s.
    for (qsizetype from = 0; from < candidates.size(); from += discoverGroupSize) {
        const QStringList group = candidates.mid(from, discoverGroupSize);
        // Tasks start when made: the whole group is in flight before the first wait.
        std::vector<QCoro::Task<std::optional<Health>>> probes;
        probes.reserve(size_t(group.size()));
        for (const QString &url : group)
            probes.push_back(probe(url, &client, timeout));
        for (qsizetype i = 0; i < group.size(); ++i) {
            // Waited for in list order, whichever answers first, so `found` keeps the candidates'
            // order.
            const std::optional<Health> health = co_await std::move(probes[size_t(i)]);
            if (health && health->role == QLatin1String("shop"))
                found << group[i];
        }
    }
    co_return found;
}

} // namespace tandivo
