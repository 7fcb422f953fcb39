/*
 * Passes chunks and the end of the answer to one ElementStream, which lives across the calls.
 */
#include "data/remote/array_element_reader.h"

#include "data/remote/element_stream.h"

namespace tandivo {

ArrayElementReader::ArrayElementReader(std::string what)
    : m_stream(std::make_unique<ElementStream>(std::nullopt, std::move(what)))
{}

// Defined here because unique_ptr needs the complete ElementStream to delete it.
ArrayElementReader::~ArrayElementReader() = default;

void ArrayElementReader::write(std::string_view chunk, const ElementFn &element)
{
    m_stream->write(chunk, element);
}

void ArrayElementReader::finish()
{
    m_stream->finish();
}

} // namespace tandivo
