/*
 * Reads the rows of a sheet import into trimmed cells under lower-cased headings, and offers the
 * helpers an import needs for numbers, unused headings and refused rows. One malformed row refuses
 * the whole import here, whereas rowError lets a caller report rows singly.
 */
#include "import_rows.h"

#include "http_json.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <algorithm>

namespace tandivo::standin {

namespace bj = boost::json;

namespace {
constexpr size_t kMaxRows = 20000;
} // namespace

// Compares exactly, so `heading` must be given in lower case. When two keys come out the same
// after trimming and lowering, both cells are kept and the first one answers.
std::string ImportRow::cell(std::string_view heading) const
{
    for (const auto &[name, text] : cells) {
        if (name == heading)
            return text;
    }
    return {};
}

std::optional<std::vector<ImportRow>> readImportRows(const bj::object &body, httplib::Response &res)
{
    const bj::value *rows = body.if_contains("rows");
    if (!rows || !rows->is_array()) {
        sendError(res, 400, "\"rows\" must be a list of rows.");
        return std::nullopt;
    }
    if (rows->get_array().size() > kMaxRows) {
        sendError(res, 400, "At most 20000 rows per import.");
        return std::nullopt;
    }
    std::vector<ImportRow> out;
    int line = 1;
    for (const bj::value &v : rows->get_array()) {
        const bj::object *o = v.if_object();
        if (!o) {
            sendError(res, 400, "Each row must be an object.");
            return std::nullopt;
        }
        ImportRow row{++line, {}};
        for (const auto &kv : *o) {
            // A null cell becomes empty text; numbers and other kinds are taken in their text
            // form.
            const std::string text =
                kv.value().is_null() ? std::string() : tandivo::json::textForm(kv.value()).toStdString();
            row.cells.emplace_back(lowerText(trimmedText(kv.key())), trimmedText(text));
        }
        out.push_back(std::move(row));
    }
    return out;
}

bj::array ignoredHeadings(const std::vector<ImportRow> &rows,
                          const std::function<bool(std::string_view)> &known)
{
    std::vector<std::string> seen;
    for (const ImportRow &row : rows) {
        for (const auto &cell : row.cells) {
            if (!known(cell.first) && std::find(seen.begin(), seen.end(), cell.first) == seen.end())
                seen.push_back(cell.first);
        }
    }
    bj::array out;
    for (const std::string &heading : seen)
        out.emplace_back(heading);
    return out;
}

// Drops commas and spaces wherever they stand, so "1,5" is parsed as "15"; plainAmount refuses
// such text.
std::optional<double> sheetNumber(std::string_view text)
{
    std::string plain;
    for (char c : text) {
        if (c != ',' && c != ' ')
            plain.push_back(c);
    }
    return tandivo::json::parseDecimal(plain);
}

std::optional<double> plainAmount(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-')
        rest.remove_prefix(1);
    int digits = 0;
    int dots = 0;
    for (char c : rest) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return std::nullopt;
    }
    // Turns away "", "-" and "." for want of a digit, and "1.2.3" for its second dot.
    if (digits == 0 || dots > 1)
        return std::nullopt;
    return tandivo::json::parseDecimal(text);
}

bj::object rowError(int line, std::string_view message)
{
    return bj::object{{"row", line}, {"message", message}};
}

} // namespace tandivo::standin
