/*
 * Serves a byte array through QIODevice once, front to back, with m_read marking how far it has
 * come.
 */
#include "data/remote/one_shot_body.h"

#include <algorithm>
#include <cstring>

namespace tandivo {

OneShotBody::OneShotBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const
{
    return m_data.size() - m_read + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char *out, qint64 max)
{
    const qint64 n = std::min<qint64>(max, m_data.size() - m_read);
    // -1 tells the reader that the data has ended, 0 that no bytes were asked for.
    if (n <= 0)
        return m_read >= m_data.size() ? -1 : 0;
    std::memcpy(out, m_data.constData() + m_read, size_t(n));
    m_read += n;
    return n;
}

} // namespace tandivo
