#pragma once

// Parses cached rows' JSON texts one after another into one reused buffer: a
// catalogue is tens of thousands of rows, and a fresh heap for each one was a
// large part of the load.

#include "core/json.h"

#include <boost/json/monotonic_resource.hpp>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>

#include <memory>
#include <optional>

namespace tandivo::catalog {

class CatalogRowParser
{
public:
    CatalogRowParser();

    // The row's object; it lives until the next call. Throws
    // json::FormatError when the text is not a JSON object.
    const boost::json::object &object(const QString &text);
    // The same for the row's UTF-8 bytes, which it reads as they are.
    const boost::json::object &object(QByteArrayView utf8);

private:
    static constexpr size_t bufferSize = 64 * 1024;
    std::unique_ptr<unsigned char[]> m_buffer;
    boost::json::monotonic_resource m_resource;
    std::optional<boost::json::value> m_value;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_utf8;
};

} // namespace tandivo::catalog
