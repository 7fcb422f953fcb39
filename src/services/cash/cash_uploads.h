#pragma once

// The past uploads of cash history as the import screen lists them, and the
// options an upload is sent with.

#include "core/json.h"
#include "services/imports/import_service.h"

#include <QString>

#include <optional>

namespace tandivo::cash {

// "1 Jan 2025 – 31 Mar 2025  ·  uploaded 3 Apr, 14:05": the range of the
// entries' days as written (both "from" and "to" must read as dates), then
// the moment of the upload in local time; the parts that read, joined.
QString uploadLine(const json::bj::object &upload);
// "12 entries": the text form of "entries".
QString uploadTitle(const json::bj::object &upload);
// The text form of "batch"; none when it has none.
std::optional<QString> uploadBatch(const json::bj::object &upload);

// "dayFirst", and "defaultBookName" only when a book is chosen.
ImportOptions importOptions(bool dayFirst, const std::optional<QString> &defaultBookName);

} // namespace tandivo::cash
