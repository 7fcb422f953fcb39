#pragma once

// Reads an answer that is a JSON object holding long lists inside its
// objects (the analytics answer: {"sales": {"topProducts": [...], ...}, ...})
// as it arrives, chunk by chunk. Each element of a list found at one of the
// given paths is handed on as soon as it is complete; everything else is kept
// as one object, in which each such list stands empty. Only the element being
// read and what is kept are held, whatever the lists' sizes.
//
//     ListStreamReader reader({{"sales", "topProducts"}, {"invoices"}}, "report");
//     reader.write(chunk, [&](int list, const boost::json::object &o) { ... });
//     reader.finish();
//     const boost::json::object rest = reader.takeRest();   // {"sales": {"totalRevenue": 120, "topProducts":
//     []}}

#include "data/remote/json_chunks.h"

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tandivo::reports {

class ListStreamReader
{
public:
    // The keys from the answer down to a list.
    using Path = std::vector<std::string>;
    // `list`: the index of the list's path; the element lives only during the call.
    using ElementFn = std::function<void(int list, const boost::json::object &element)>;

    // `what` names an element in errors ("report line").
    ListStreamReader(std::vector<Path> lists, std::string what);
    ~ListStreamReader();
    ListStreamReader(const ListStreamReader &) = delete;
    ListStreamReader &operator=(const ListStreamReader &) = delete;

    // Reads the next chunk. Throws json::FormatError for text that is not
    // JSON (or nests deeper than json::maxDepth), an answer that is not an
    // object, an element of a list that is not an object, and text after the
    // answer. An exception from `element` reaches the caller.
    void write(std::string_view chunk, const ElementFn &element);
    // The answer ended: throws json::FormatError when it is incomplete or
    // empty.
    void finish();
    // Once finished: the answer without its lists' elements.
    boost::json::object takeRest();

private:
    class Handler;
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    JsonChunks m_chunks;
};

} // namespace tandivo::reports
