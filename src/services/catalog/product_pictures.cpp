#include "services/catalog/product_pictures.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

#include <memory>
#include <mutex>

namespace tandivo::catalog {

namespace {

// Requests not yet started; older ones make way, as the tiles they were for
// have most likely scrolled or been filtered away.
constexpr qsizetype maxQueued = 200;
constexpr qint64 cacheBytes = 64LL * 1024 * 1024;

bool webScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// The picture in the bytes, no larger than side x side; null when the bytes
// are no picture or one too large to decode. Runs on a pool thread.
QImage decodePicture(QByteArray bytes, ProductPictures::Limits limits)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > limits.maxPixels)
        return {};
    if (size.width() > limits.side || size.height() > limits.side)
        reader.setScaledSize(size.scaled(limits.side, limits.side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The first https request loads the TLS backend (a plugin and its
// library), some 30 ms that stalled the till's first paint of its tiles:
// loaded beforehand on a pool thread instead.
void loadTlsOffThread()
{
#if QT_CONFIG(ssl)
    static std::once_flag once;
    std::call_once(once, [] {
        QThreadPool::globalInstance()->start([] { QSslConfiguration::defaultConfiguration(); });
    });
#endif
}

} // namespace

ProductPictures::ProductPictures(QObject *parent) : ProductPictures(Limits(), parent) {}

ProductPictures::ProductPictures(Limits limits, QObject *parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this))
{
    loadTlsOffThread();
    m_ready.setMaxCost(cacheBytes);
    // A redirect is followed only to another web address (checked per reply).
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

ProductPictures::~ProductPictures() = default;

bool ProductPictures::fetchable(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && webScheme(url) && !url.host().isEmpty();
}

ProductPictures::Lookup ProductPictures::picture(const QString &address)
{
    if (address.isEmpty())
        return {};
    if (const QImage *image = m_ready.object(address))
        return {State::ready, *image};
    if (m_failed.contains(address))
        return {State::failed, {}};
    if (!m_busy.contains(address)) {
        if (!fetchable(address)) {
            m_failed.insert(address);
            return {State::failed, {}};
        }
        m_queue.removeOne(address);
        m_queue.prepend(address); // the tile asking now is on screen now
        if (m_queue.size() > maxQueued)
            m_queue.removeLast();
        startNext();
    }
    return {State::loading, {}};
}

void ProductPictures::startNext()
{
    while (m_running < m_limits.parallel && !m_queue.isEmpty())
        fetch(m_queue.takeFirst());
}

void ProductPictures::fetch(const QString &address)
{
    ++m_running;
    m_busy.insert(address);
    QNetworkRequest request{QUrl(address, QUrl::StrictMode)};
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(int(m_limits.deadline.count()));
    // The picture host gets no cookies and nothing of the session.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = m_network->get(request);
    // Read as it comes, so that the limit holds whatever the host sends.
    reply->setReadBufferSize(64 * 1024);
    auto body = std::make_shared<QByteArray>();
    const qint64 maxBytes = m_limits.maxBytes;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &to) {
        if (webScheme(to) && !to.host().isEmpty())
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > maxBytes)
            reply->abort();
    });
    connect(reply, &QIODevice::readyRead, reply, [reply, body, maxBytes] {
        body->append(reply->readAll());
        if (body->size() > maxBytes)
            reply->abort();
    });
    QTimer::singleShot(m_limits.deadline, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, address] {
        reply->deleteLater();
        --m_running;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError)
            body->append(reply->readAll());
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 ||
            body->size() > m_limits.maxBytes)
            fail(address);
        else
            decode(address, *body);
        startNext();
    });
}

void ProductPictures::decode(const QString &address, QByteArray bytes)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, address] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (image.isNull()) {
            fail(address);
            return;
        }
        m_busy.remove(address);
        m_ready.insert(address, new QImage(image), qsizetype(image.sizeInBytes()));
        Q_EMIT pictureReady(address);
    });
    watcher->setFuture(QtConcurrent::run(decodePicture, std::move(bytes), m_limits));
}

void ProductPictures::fail(const QString &address)
{
    m_busy.remove(address);
    m_failed.insert(address);
    Q_EMIT pictureReady(address);
}

} // namespace tandivo::catalog
