#pragma once

// POST "/cash/import": cash history from another program. Books and
// categories the rows name are made when missing; every upload is one batch.

#include "import_rows.h"
#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <string>

namespace tandivo::standin {

struct CashImportOptions
{
    bool dayFirst = true;                   // 03/04/2026 is 3 April
    std::optional<std::string> defaultBook; // for rows with no book; else "Cash book"
    std::optional<std::string> clientUuid;  // an upload sent again is answered, not filed twice
};

// The reply: created, booksCreated, categoriesCreated, ignoredColumns, errors and batch.
boost::json::object importCashEntries(StandinStore &store, const std::vector<ImportRow> &rows,
                                      const CashImportOptions &options, int64_t now);

// The uploads not undone, the latest first: batch, entries, importedAt, from, to.
boost::json::array cashImports(StandinStore &store);
// Removes the entries of one upload, once per client UUID; how many (for a
// repeat of the same UUID, how many it removed), or none for an unknown
// batch or one undone by another request.
std::optional<size_t> undoCashImport(StandinStore &store, std::string_view batch, const std::string &clientUuid);

// The day a sheet's date names, as "yyyy-mm-dd": ISO dates as written, and
// d/m/yyyy or m/d/yyyy (also with "-" or ".") by `dayFirst`.
std::optional<std::string> sheetDate(std::string_view text, bool dayFirst);

} // namespace tandivo::standin
