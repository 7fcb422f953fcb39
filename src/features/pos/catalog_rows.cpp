#include "features/pos/catalog_rows.h"

#include "core/json.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <QStringEncoder>

#include <memory>
#include <optional>

namespace tandivo::pos {

namespace {

namespace bj = boost::json;

// Parses row after row into one reused buffer: a catalogue is tens of
// thousands of rows, and a fresh heap for each one was a large part of the
// load.
class RowParser
{
public:
    RowParser() : m_buffer(new unsigned char[bufferSize]), m_resource(m_buffer.get(), bufferSize) {}

    // The row's object; it lives until the next call. Throws
    // json::FormatError when the text is not a JSON object.
    const bj::object &object(const QString &text)
    {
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

private:
    static constexpr size_t bufferSize = 64 * 1024;
    std::unique_ptr<unsigned char[]> m_buffer;
    bj::monotonic_resource m_resource;
    std::optional<bj::value> m_value;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_utf8;
};

template <typename R, typename Row> RowRecords<R> recordsFromRows(const QList<Row> &rows)
{
    RowRecords<R> out;
    out.records.reserve(rows.size());
    RowParser parser;
    for (const Row &row : rows) {
        try {
            out.records.push_back(R::fromJson(parser.object(row.json)));
        } catch (const json::FormatError &) {
            out.skippedIds.push_back(row.id);
        }
    }
    return out;
}

} // namespace

RowRecords<Product> productsFromRows(const QList<db::CachedProduct> &rows)
{
    return recordsFromRows<Product>(rows);
}

RowRecords<Customer> customersFromRows(const QList<db::CachedCustomer> &rows)
{
    return recordsFromRows<Customer>(rows);
}

} // namespace tandivo::pos
