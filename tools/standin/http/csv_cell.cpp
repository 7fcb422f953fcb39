/*
 * Turns one text into a CSV cell in two steps, first the apostrophe and then the quoting, so that
 * the apostrophe ends up inside the quotes.
 */
#include "csv_cell.h"

#include <algorithm>

namespace tandivo::standin {

namespace {

bool digits(std::string_view part)
{
    // all_of accepts an empty range, so without the first test "-" and "5." would pass as numbers.
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional sign, digits, at most one dot with digits after it.
bool plainNumber(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return digits(text);
    return digits(text.substr(0, dot)) && digits(text.substr(dot + 1));
}

} // namespace

std::string csvCell(std::string_view text)
{
    std::string cell;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
        !plainNumber(text))
        cell.push_back('\'');
    cell.append(text);
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted(1, '"');
    for (const char c : cell) {
        // A quote inside a quoted cell is doubled: a"b becomes "a""b".
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

} // namespace tandivo::standin
