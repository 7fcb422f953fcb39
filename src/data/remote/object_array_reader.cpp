/*
 * Passes its calls on to an ElementStream that is given an array key, so one member is streamed
 * and the others are kept.
 */
#include "data/remote/object_array_reader.h"

#include "data/remote/element_stream.h"

namespace tandivo {

ObjectArrayReader::ObjectArrayReader(std::string arrayKey, std::string what)
    : m_stream(std::make_unique<ElementStream>(std::move(arrayKey), std::move(what)))
{}

// Defined here because unique_ptr needs ElementStream complete to delete it.
ObjectArrayReader::~ObjectArrayReader() = default;

void ObjectArrayReader::write(std::string_view chunk, const ElementFn &element)
{
    m_stream->write(chunk, element);
}

void ObjectArrayReader::finish(bool arrayNeeded)
{
    m_stream->finish(arrayNeeded);
}

boost::json::object ObjectArrayReader::takeMembers()
{
    return m_stream->takeMembers();
}

} // namespace tandivo
