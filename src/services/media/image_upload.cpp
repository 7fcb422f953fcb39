/*
 * Turns a picture file into a data URL and posts it to the service. uploadImage() has
 * imageDataUrl() read, check and encode the file on another thread, then sends the result and
 * takes the address out of the answer. The checks throw, so a file that fails one ends the upload
 * before the request is made.
 */
#include "services/media/image_upload.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/off_thread.h"
#include "core/user_error.h"
#include "data/remote/api_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace tandivo::media {

namespace {

// Translations are looked up under this context name, so changing it would lose the existing ones.
QString tr(const char *text)
{
    return QCoreApplication::translate("ImageUpload", text);
}

} // namespace

QString imageMediaType(const QByteArray &bytes)
{
    // By the first bytes, whatever the file is called.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    // RIFF is a container that WAV and AVI files use too, so bytes 8 to 11 must also say WEBP; the
    // four between hold a size.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    return QString();
}

QString imageDataUrl(const QString &filePath, qint64 maxBytes)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(tr("The picture could not be read."));
    // The size is checked before anything is read, and again after (a file
    // may grow in the meantime).
    if (file.size() > maxBytes)
        throw UserError(tr("The picture is too large (at most %1 MB).").arg(maxBytes / (1024 * 1024)));
    // One byte over the cap is enough to tell: at 5242880 a file of exactly that size passes, and
    // a longer one is caught without being read whole.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw UserError(tr("The picture is too large (at most %1 MB).").arg(maxBytes / (1024 * 1024)));
    // A failed read gives an empty array as well, so this covers both cases.
    if (bytes.isEmpty())
        throw UserError(tr("The picture could not be read."));
    const QString type = imageMediaType(bytes);
    if (type.isEmpty())
        throw UserError(tr("Choose a PNG, JPEG, GIF or WebP picture."));
    // Base64 makes 4 characters of every 3 bytes: a 5 MB picture becomes about 7 million.
    return QStringLiteral("data:") + type + QStringLiteral(";base64,") +
           QString::fromLatin1(bytes.toBase64());
}

QCoro::Task<QString> uploadImage(ApiClient &api, QString filePath)
{
    auto read = [filePath] { return imageDataUrl(filePath); };
    QString dataUrl = co_await runOffThread(std::move(read));
    json::bj::object body{{"dataUrl", json::toJsonString(dataUrl)}};
    // The body has its own copy by now, so these megabytes need not be held while the request
    // runs.
    dataUrl.clear();
    const QString path = QStringLiteral("/product-images/upload");
    const std::optional<json::bj::value> answer = co_await api.post(path, std::move(body));
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    const QString url = o ? json::textFormOrNull(*o, "url").value_or(QString()) : QString();
    // No answer, an answer that is no object and a missing or empty "url" all end here.
    if (url.isEmpty())
        throw UserError(tr("The service kept the picture but gave no address for it."));
    co_return url;
}

} // namespace tandivo::media
