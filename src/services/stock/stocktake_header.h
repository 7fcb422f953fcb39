#pragma once

// A stocktake's header read from an answer that holds its lines, as the
// answer arrives, chunk by chunk: every member but "lines" is kept, and
// "lines" is passed over whatever it holds (a list of a whole shop's lines,
// null, anything), never built. Only the header is held.
//
//     StocktakeHeaderReader reader;
//     reader.write(chunk);            // for each chunk, off the interface thread
//     const Stocktake take = reader.finish();

#include "data/remote/json_chunks.h"
#include "services/stock/stocktake.h"

#include <memory>
#include <string_view>

namespace tandivo::stock {

class StocktakeHeaderReader
{
public:
    StocktakeHeaderReader();
    ~StocktakeHeaderReader();
    StocktakeHeaderReader(const StocktakeHeaderReader &) = delete;
    StocktakeHeaderReader &operator=(const StocktakeHeaderReader &) = delete;

    // Throws json::FormatError for text that is not JSON (or nests deeper
    // than json::maxDepth), an answer that is not an object, and text after it.
    void write(std::string_view chunk);
    // The answer ended: its header. Throws json::FormatError when it is
    // incomplete; an answer of white space alone (or nothing) has an empty header.
    Stocktake finish();

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    JsonChunks m_chunks;
};

} // namespace tandivo::stock
