#pragma once

// The rows of a spreadsheet import as the import dialog sends them: a list of
// objects from lower-cased heading to text, numbered as the lines of the
// sheet (the heading is line 1).

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
struct Response;
} // namespace httplib

namespace tandivo::standin {

struct ImportRow
{
    int line = 0;
    std::vector<std::pair<std::string, std::string>> cells; // heading, trimmed text

    // The trimmed text under `heading`, "" when the row has none.
    std::string cell(std::string_view heading) const;
};

// The rows of the body's "rows"; answers 400 and gives nothing when there is
// no such list, a row is not an object, or there are too many rows.
std::optional<std::vector<ImportRow>> readImportRows(const boost::json::object &body, httplib::Response &res);

// The headings no rule used, in the order they first appear.
boost::json::array ignoredHeadings(const std::vector<ImportRow> &rows,
                                   const std::function<bool(std::string_view)> &known);

// A number as people type it in a sheet: "1,250.50" reads 1250.5.
std::optional<double> sheetNumber(std::string_view text);

// An amount written plainly: an optional minus, digits, and at most one dot
// ("-1250.50"); none for anything else ("1.000,50", "1,5", "1 000"), which
// cannot be read without guessing what the separators mean.
std::optional<double> plainAmount(std::string_view text);

// One refused row of the reply.
boost::json::object rowError(int line, std::string_view message);

} // namespace tandivo::standin
