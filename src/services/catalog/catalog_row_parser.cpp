/*
 * Parses each row's text into a JSON value whose memory comes from one buffer used again for the
 * next row; UTF-16 text is first encoded into a byte array that is kept as well.
 */
#include "services/catalog/catalog_row_parser.h"

#include <boost/json/parse.hpp>

#include <string_view>

namespace tandivo::catalog {

namespace bj = boost::json;

CatalogRowParser::CatalogRowParser()
    : m_buffer(new unsigned char[bufferSize]), m_resource(m_buffer.get(), bufferSize)
{}

const bj::object &CatalogRowParser::object(const QString &text)
{
    const qsizetype room = m_encoder.requiredSpace(text.size());
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    // The array stays as large as the longest row needed, so `end`, not its size, tells where this
    // row's bytes stop.
    const char *end = m_encoder.appendToBuffer(m_utf8.data(), text);
    return object(QByteArrayView(m_utf8.constData(), end - m_utf8.constData()));
}

const bj::object &CatalogRowParser::object(QByteArrayView utf8)
{
    // The old value must go before the memory it lies in is released.
    m_value.reset();
    m_resource.release();
    boost::system::error_code ec;
    m_value.emplace(bj::parse(std::string_view(utf8.data(), size_t(utf8.size())), ec,
                              bj::storage_ptr(&m_resource), json::parseOptions()));
    if (ec)
        throw json::FormatError("The stored row is not valid JSON.");
    return json::asObject(*m_value, "row");
}

} // namespace tandivo::catalog
