#pragma once

// The cash history upload's set-up for the shared import dialog: its
// columns with their template examples, its help text, the options.

#include "shared/navigation/routes/import_route_types.h"

namespace tandivo::cash {

QList<ImportColumnSpec> cashImportColumns();
ImportDialogRoute cashImportRoute(QWidget *parent, bool dayFirst, const std::optional<QString> &defaultBookName);

} // namespace tandivo::cash
