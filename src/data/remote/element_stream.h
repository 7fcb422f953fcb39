#pragma once

// The parser behind ArrayElementReader and ObjectArrayReader: reads JSON text
// chunk by chunk and hands on each element of one array of objects as soon as
// it is complete, holding only the element being read. The array is either
// the whole answer, or the member of a top-level object named `arrayKey`,
// whose other members are kept.

#include "data/remote/json_chunks.h"

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tandivo {

class ElementStream
{
public:
    // The element lives only during the call.
    using ElementFn = std::function<void(const boost::json::object &element)>;

    // `arrayKey`: none when the answer is the array itself. `what` names an
    // element in errors ("sales document").
    ElementStream(std::optional<std::string> arrayKey, std::string what);
    ~ElementStream();
    ElementStream(const ElementStream &) = delete;
    ElementStream &operator=(const ElementStream &) = delete;

    // Throws json::FormatError for text that is not JSON (or nests deeper
    // than json::maxDepth), an answer of the wrong shape, an element that is
    // not an object, and text after the answer. An exception from `element`
    // reaches the caller.
    void write(std::string_view chunk, const ElementFn &element);
    // The answer ended: throws json::FormatError when it is incomplete, or
    // (with an array key) when it held no such array. An answer of white
    // space alone (or nothing) is an empty list, or an object without the array.
    // `arrayNeeded` false: an object without the array is complete as well.
    void finish(bool arrayNeeded = true);
    // With an array key, once finished: the other members, in their order.
    boost::json::object takeMembers();

private:
    class Handler;
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    JsonChunks m_chunks;
};

} // namespace tandivo
