#pragma once

// The import dialog's rules that need no window: the template, the check of
// a chosen file and the request body.

#include "features/data_import/import_column.h"

#include "shared/csv/csv_record.h"

#include <optional>

namespace tandivo::data_import {

// The header of every column's name and one row of their examples, two lines
// with no line end after the second.
QString importTemplate(const QList<ImportColumn> &columns);

// A chosen file's records, or why it is refused.
struct ImportFileCheck
{
    QList<CsvRecord> rows;
    std::optional<QString> error;
};

// The largest file one import takes, far above any real one (a catalogue of
// 100,000 products is about 15 MB); the service takes all rows in one request.
inline constexpr qint64 maxImportFileBytes = qint64(20) * 1024 * 1024;
// The most data rows one import takes.
inline constexpr qsizetype maxImportRows = 100'000;

// Why a file above maxImportFileBytes is refused, naming the limit.
QString importFileTooLargeText();

// Refuses a file of more than maxImportRows data rows (naming the limit), one
// without data rows, and one that lacks required columns (named as the
// columns spell them, in column order).
ImportFileCheck checkImportFile(const QString &text, const QList<ImportColumn> &columns);

// The records as the import sends them.
QList<ImportRow> importRows(const QList<CsvRecord> &records);

// The line under the accepted file: "<n> row(s) ready to import. ..." with
// the key records are matched on (SKU for products, else name).
QString importReadyText(qsizetype rowCount, ImportKind kind);

} // namespace tandivo::data_import
