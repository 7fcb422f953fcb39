#pragma once

// The one reader of a list answer into records. What a row that does not
// read does is the caller's visible choice:
//
//     // a list the user works through: one bad row must not hide the others
//     QList<Branch> branches = recordList<Branch>(answer, "branches", BadRow::skip);
//     // a list that is all or nothing: the answer fails as a whole
//     QList<CashEntry> entries = recordList<CashEntry>(answer, "the cash entries", BadRow::fail);
//     // read by another type than the record's own (a lenient choice of its fields)
//     QList<Branch> choices = recordList<Branch, BranchChoice>(answer, "branches", BadRow::fail);
//
// With BadRow::fail an answer that is not a list, an element that is not an
// object and a record that does not read throw json::FormatError; with
// BadRow::skip they give nothing (no list) or leave that row out. No answer
// at all (an empty body) is an empty list either way. The reader has
// `static R fromJson(const boost::json::object &)`, or takes the element as a
// `const boost::json::value &` (it is then handed only objects).

#include "core/json.h"

#include <QList>

#include <optional>
#include <string_view>

namespace tandivo {

enum class BadRow {
    fail, // the whole answer fails
    skip, // the row is left out, the rest are read
};

namespace detail {

template <typename Reader>
concept ReadsValue = requires(const json::bj::value &v)
{
    Reader::fromJson(v);
};

template <typename Reader> auto readRow(const json::bj::value &item, const json::bj::object &o)
{
    if constexpr (ReadsValue<Reader>)
        return Reader::fromJson(item); // the element itself, not a copy made for the call
    else
        return Reader::fromJson(o);
}

} // namespace detail

template <typename R, typename Reader = R>
QList<R> recordList(const json::bj::array &items, std::string_view what, BadRow badRow)
{
    QList<R> out;
    out.reserve(qsizetype(items.size()));
    for (const json::bj::value &item : items) {
        if (badRow == BadRow::fail) {
            out.append(detail::readRow<Reader>(item, json::asObject(item, what)));
            continue;
        }
        if (const json::bj::object *o = item.if_object()) {
            try {
                out.append(detail::readRow<Reader>(item, *o));
            } catch (const json::FormatError &) {
                // Left out: the other rows still show.
            }
        }
    }
    return out;
}

template <typename R, typename Reader = R>
QList<R> recordList(const json::bj::value &answer, std::string_view what, BadRow badRow)
{
    if (badRow == BadRow::skip && !answer.is_array())
        return {};
    return recordList<R, Reader>(json::asArray(answer, what), what, badRow);
}

template <typename R, typename Reader = R>
QList<R> recordList(const std::optional<json::bj::value> &answer, std::string_view what, BadRow badRow)
{
    return answer ? recordList<R, Reader>(*answer, what, badRow) : QList<R>();
}

} // namespace tandivo
