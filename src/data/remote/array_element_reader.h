#pragma once

// Reads an answer that is a JSON array of objects as it arrives, chunk by
// chunk, and hands on each element as soon as it is complete; only the
// element being read is held, whatever the answer's size.
//
//     ArrayElementReader reader("sales document");
//     reader.write(chunk, [&](const boost::json::object &o) { orders.push_back(SalesOrder::fromJson(o)); });
//     reader.finish();

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tandivo {

class ElementStream;

class ArrayElementReader
{
public:
    // The element lives only during the call.
    using ElementFn = std::function<void(const boost::json::object &element)>;

    // `what` names an element in errors ("sales document").
    explicit ArrayElementReader(std::string what);
    ~ArrayElementReader();
    ArrayElementReader(const ArrayElementReader &) = delete;
    ArrayElementReader &operator=(const ArrayElementReader &) = delete;

    // Reads the next chunk; `element` is told every element it completes.
    // Throws json::FormatError for text that is not JSON (or nests deeper
    // than json::maxDepth), an answer that is not a list, an element that is
    // not an object, and text after the list. An exception from `element`
    // reaches the caller.
    void write(std::string_view chunk, const ElementFn &element);
    // The answer ended: throws json::FormatError when it is incomplete. An
    // answer of white space alone (or nothing) is an empty list.
    void finish();

private:
    std::unique_ptr<ElementStream> m_stream;
};

} // namespace tandivo
