/*
 * Parses stored JSON texts one at a time, turning each into UTF-8 and building its value in a
 * buffer reused from row to row. The object handed back lives in that memory, so it is good only
 * until the next call.
 */
#include "features/pos/catalog_row_parser.h"

#include <boost/json/parse.hpp>

#include <string_view>

namespace tandivo::pos {

namespace bj = boost::json;

CatalogRowParser::CatalogRowParser()
    : m_buffer(new unsigned char[bufferSize]), m_resource(m_buffer.get(), bufferSize)
{}

const bj::object &CatalogRowParser::object(const QString &text)
{
    // The old value still uses the resource's memory, so it must go before that memory is
    // released.
    m_value.reset();
    m_resource.release();
    const qsizetype room = m_encoder.requiredSpace(text.size());
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    const char *end = m_encoder.appendToBuffer(m_utf8.data(), text);
    boost::system::error_code ec;
    m_value.emplace(bj::parse(std::string_view(m_utf8.constData(), size_t(end - m_utf8.constData())), ec,
                              bj::storage_ptr(&m_resource), json::parseOptions()));
    if (ec)
        throw json::FormatError("The stored row is not valid JSON.");
    return json::asObject(*m_value, "row");
}

} // namespace tandivo::pos
