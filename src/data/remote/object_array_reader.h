#pragma once

// Reads an answer that is a JSON object holding one long array of objects
// (a ledger, a journal, a report) as it arrives, chunk by chunk: each element
// of the array named `arrayKey` is handed on as soon as it is complete, and
// the object's other members, before and after the array, are kept. Only the
// element being read and the other members are held, whatever the array's size.
//
//     ObjectArrayReader reader("entries", "ledger entry");
//     reader.write(chunk, [&](const boost::json::object &o) { entries.push_back(LedgerEntry::fromJson(o));
//     }); reader.finish(); const boost::json::object header = reader.takeMembers(); // {"openingBalance":
//     ..., "closingBalance": ...}

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tandivo {

class ElementStream;

class ObjectArrayReader
{
public:
    // The element lives only during the call.
    using ElementFn = std::function<void(const boost::json::object &element)>;

    // `arrayKey`: the member that holds the long array; `what` names an
    // element in errors ("ledger entry").
    ObjectArrayReader(std::string arrayKey, std::string what);
    ~ObjectArrayReader();
    ObjectArrayReader(const ObjectArrayReader &) = delete;
    ObjectArrayReader &operator=(const ObjectArrayReader &) = delete;

    // Reads the next chunk; `element` is told every element it completes.
    // Throws json::FormatError for text that is not JSON (or nests deeper
    // than json::maxDepth), an answer that is not an object, a member
    // `arrayKey` that is not a list or comes twice, an element that is not an
    // object, and text after the object. An exception from `element` reaches
    // the caller.
    void write(std::string_view chunk, const ElementFn &element);
    // The answer ended: throws json::FormatError when it is incomplete or
    // held no member `arrayKey` (an empty answer holds none), unless the
    // array is not needed (a caller that reads only the other members).
    void finish(bool arrayNeeded = true);
    // Once finished: the other members, in their order.
    boost::json::object takeMembers();

private:
    std::unique_ptr<ElementStream> m_stream;
};

} // namespace tandivo
