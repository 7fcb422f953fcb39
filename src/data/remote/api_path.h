#pragma once

// The one way to build request paths and query strings. Never concatenate an
// id, a code or any text from the user or the service into a path yourself:
//
//     apiPath(u"/sales-orders/pending/%1/fulfill", {orderId})
//         -> "/sales-orders/pending/a%2Fb/fulfill" for the id "a/b"
//     apiPath(u"/vouchers/%1", {code})
//     client.get(QStringLiteral("/sales-orders"), {{QStringLiteral("search"), text}})  // encoded by the
//     client withQuery(QStringLiteral("/reports/x"), {{QStringLiteral("from"), iso}})
//         -> "/reports/x?from=2024-01-01T00%3A00%3A00Z"
//
// Each %1 ... %9 of the pattern becomes one path segment, percent-encoded in
// full: every byte of its UTF-8 form except A-Z a-z 0-9 - . _ ~ ("/" becomes
// %2F, "%" becomes %25, "?" and "#" are encoded), so a value can never add a
// segment, a query or a fragment; "." and ".." are refused (throw), since
// even encoded they move along the path, and so is an empty value, which
// would name the collection ("/vouchers/") instead of one record. The pattern
// itself is taken as it is. Query keys and values are encoded the same way,
// including "+", ":", "&", "=", "#" (QUrlQuery leaves some of these alone),
// but any text is taken there, empty or dots.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace tandivo {

// Query parameters in the order they are sent.
using ApiQuery = QList<std::pair<QString, QString>>;

// Any text percent-encoded in full (a query value, a key's part).
QString percentEncoded(const QString &text);

// One path segment, percent-encoded in full. Throws std::invalid_argument
// for "", "." and "..".
QString pathSegment(const QString &text);

// The pattern with %1 ... %9 replaced by the encoded segments. Throws
// std::invalid_argument when the pattern names a segment that is not given,
// or a segment is "", "." or "..".
QString apiPath(QStringView pattern, const QStringList &segments);

// "k=v&k2=v2" with every key and value encoded in full; "" for no parameters.
QString encodeQuery(const ApiQuery &query);

// The path (its own query removed) followed by "?" and the encoded query;
// the path unchanged when the query is empty.
QString withQuery(const QString &path, const ApiQuery &query);

} // namespace tandivo
