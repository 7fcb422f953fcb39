#pragma once

// One cell of a CSV the service hands out, as a spreadsheet should read it:
// inert (a text beginning with =, +, -, @, a tab or a carriage return gets a
// leading apostrophe so that it is never run as a formula, while a cell that
// is wholly a plain number, "-12.50", stays a number), then quoted when it
// holds a comma, a double quote or a line break.
//
//     csv += csvCell(entry.note);

#include <string>
#include <string_view>

namespace tandivo::standin {

std::string csvCell(std::string_view text);

} // namespace tandivo::standin
