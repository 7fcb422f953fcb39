#pragma once

// The columns and help text of the products' spreadsheet upload: the fixed
// columns with a "price_" and "minqty_" pair for each price tier, named as
// the service spells the tier.

#include "shared/navigation/routes/import_route_types.h"

#include <QStringList>

namespace tandivo::stock {

QList<ImportColumnSpec> productImportColumns(const QStringList &tierNames);
QString productImportHelp(const QStringList &tierNames);
// The upload's whole setup, modal over `parent`.
ImportDialogRoute productImportRoute(QWidget *parent, const QStringList &tierNames);

} // namespace tandivo::stock
