#pragma once

// The one reader of a list answer into records. What a row that does not
// read does is the caller's visible choice:
//
//     // a list the user works through: one bad row must not hide the others
//     QList<Branch> branches = recordList<Branch>(answer, "branches", BadRow::skip);
//     // a list that is all or nothing: the answer fails as a whole
//     QList<CashEntry> entries = recordList<CashEntry>(answer, "the cash entries", BadRow::fail);
//
// With BadRow::fail an answer that is not a list, an element that is not an
// object and a record that does not read throw json::FormatError; with
// BadRow::skip they give nothing (no list) or leave that row out. No answer
// at all (an empty body) is an empty list either way. A record type has
// `static R fromJson(const boost::json::object &)`.

#include "core/json.h"

#include <QList>

#include <optional>
#include <string_view>

namespace tandivo {

enum class BadRow {
    fail, // the whole answer fails
    skip, // the row is left out, the rest are read
};

template <typename R> QList<R> recordList(const json::bj::value &answer, std::string_view what, BadRow badRow)
{
    QList<R> out;
    if (badRow == BadRow::skip && !answer.is_array())
        return out;
    const json::bj::array &items = json::asArray(answer, what);
    out.reserve(qsizetype(items.size()));
    for (const json::bj::value &item : items) {
        if (badRow == BadRow::fail) {
            out.append(R::fromJson(json::asObject(item, what)));
            continue;
        }
        if (const json::bj::object *o = item.if_object()) {
            try {
                out.append(R::fromJson(*o));
            } catch (const json::FormatError &) {
                // Left out: the other rows still show.
            }
        }
    }
    return out;
}

template <typename R>
QList<R> recordList(const std::optional<json::bj::value> &answer, std::string_view what, BadRow badRow)
{
    return answer ? recordList<R>(*answer, what, badRow) : QList<R>();
}

} // namespace tandivo
