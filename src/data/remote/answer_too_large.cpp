/*
 * Words the error for an answer over the size cap, with the cap in a readable unit.
 */
#include "data/remote/answer_too_large.h"

namespace tandivo {

namespace {

// Whole units, rounded down: 1,572,864 bytes give "1 MB", 2,047 give "1 KB".
QString sizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    if (bytes >= kib * kib)
        return QStringLiteral("%1 MB").arg(bytes / (kib * kib));
    if (bytes >= kib)
        return QStringLiteral("%1 KB").arg(bytes / kib);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

AnswerTooLargeException::AnswerTooLargeException(qint64 maxBytes)
    : m_maxBytes(maxBytes),
      m_what(QStringLiteral("The server's answer is larger than %1.").arg(sizeText(maxBytes)).toStdString())
{}

} // namespace tandivo
