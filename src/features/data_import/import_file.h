#pragma once

// Reading and checking a chosen import file away from the interface thread:
// a large spreadsheet takes long to read and parse.

#include "features/data_import/import_rules.h"

#include <QCoro/QCoroTask>

namespace tandivo::data_import {

// The file's check as checkImportFile gives it. A file above
// maxImportFileBytes is refused without being read; one that cannot be read
// gives "Could not read that file: " and why.
QCoro::Task<ImportFileCheck> readImportFile(QString path, QList<ImportColumn> columns);

} // namespace tandivo::data_import
