#pragma once

// Product pictures for the till's tiles, fetched from the addresses the
// service gives and kept in memory. Only http and https addresses are
// fetched (a "file:" address never reads a local file), with a client of
// its own that never carries the session token, a size limit on the answer
// and on the decoded picture, and a deadline; anything else gives the
// can't-load placeholder. Pictures are decoded and scaled off the interface
// thread.
//
//     const ProductPictures::Lookup p = pictures.picture(product.imageUrl.value_or(QString()));
//     if (p.state == ProductPictures::State::ready) painter.drawImage(..., p.image);
//     connect(&pictures, &ProductPictures::pictureReady, view->viewport(), qOverload<>(&QWidget::update));

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace tandivo::catalog {

class ProductPictures : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 4 * 1024 * 1024; // of the answer
        qint64 maxPixels = 6000 * 6000;    // of the picture before scaling
        int side = 400;                    // kept no larger than this square
        std::chrono::milliseconds deadline{20000};
        int parallel = 4; // fetches at once
    };

    enum class State { none, loading, ready, failed };
    struct Lookup
    {
        State state = State::none;
        QImage image; // when ready
    };

    explicit ProductPictures(QObject *parent = nullptr);
    ProductPictures(Limits limits, QObject *parent = nullptr);
    ~ProductPictures() override;

    // The picture of the address: ready, still loading (its fetch is started
    // or queued), failed, or none for an empty address.
    Lookup picture(const QString &address);

    // Whether the till fetches from this address at all.
    static bool fetchable(const QString &address);

Q_SIGNALS:
    // The picture of the address is ready, or failed for good.
    void pictureReady(const QString &address);

private:
    void startNext();
    void fetch(const QString &address);
    void finished(QNetworkReply *reply, const QString &address);
    void decode(const QString &address, QByteArray bytes);
    void fail(const QString &address);

    Limits m_limits;
    QNetworkAccessManager *m_network;
    QCache<QString, QImage> m_ready;
    QSet<QString> m_failed;
    QSet<QString> m_busy; // fetching or decoding
    QStringList m_queue;  // newest request first
    int m_running = 0;
};

} // namespace tandivo::catalog
