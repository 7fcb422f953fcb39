#pragma once

// The lines the result view shows for the service's summary of an import.

#include "services/imports/import_service.h"

#include <optional>

namespace tandivo::data_import {

// "3 imported", or "3 created · 1 updated" when the answer has "updated".
QString importHeadline(const ImportReport &report);
// "Also created ..." when books or categories were created.
std::optional<QString> alsoCreatedText(const ImportReport &report);
// The products that came in without a price or a cost, in one line.
std::optional<QString> missingPricesText(const ImportReport &report);

} // namespace tandivo::data_import
