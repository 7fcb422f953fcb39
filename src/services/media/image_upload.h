#pragma once

// Sending a picture from the computer to the service, which keeps it and
// answers the address it serves it under. The file is read and checked on a
// thread of its own (it may be a few megabytes); only pictures are sent, as
// a data URL, to "/product-images/upload".
//
//     const QString url = co_await media::uploadImage(scope.api(), path);
//
// A file that cannot be read, is no picture or is over the size cap fails
// with a UserError before anything is sent; a refusal of the service fails
// as ApiException.

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>

namespace tandivo {
class ApiClient;
} // namespace tandivo

namespace tandivo::media {

// The largest picture sent (of the file itself).
inline constexpr qint64 kMaxImageBytes = 5 * 1024 * 1024;

// The picture's media type by its content ("image/png", "image/jpeg",
// "image/gif", "image/webp"), or "" when it is none of those.
QString imageMediaType(const QByteArray &bytes);

// The file as "data:<type>;base64,<content>". Throws UserError when it cannot
// be read, is empty, is larger than `maxBytes` or is not a picture. Blocks:
// call it off the interface thread.
QString imageDataUrl(const QString &filePath, qint64 maxBytes = kMaxImageBytes);

// Reads the file off the interface thread, sends it and gives the address
// the service answered ("url").
QCoro::Task<QString> uploadImage(ApiClient &api, QString filePath);

} // namespace tandivo::media
