/*
 * Turns a chosen CSV file into rows an import can send, and words the texts shown along the way.
 * checkImportFile parses the text and stops at the first refusal: too many rows, no data rows, or
 * a required column missing. Its result has either rows or an error, and importRows then turns
 * accepted records into the request's rows. The functions keep no state between calls.
 */
#include "features/data_import/import_rules.h"

#include "shared/csv/csv.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::data_import {

QString importTemplate(const QList<ImportColumn> &columns)
{
    QStringList names;
    QStringList examples;
    for (const ImportColumn &c : columns) {
        names.append(c.name);
        examples.append(c.example);
    }
    return buildCsv(names, {examples});
}

QString importFileTooLargeText()
{
    return QCoreApplication::translate(
               "ImportDialog",
               "That file is larger than %1 MB, more than one import takes. Split it into smaller files "
               "and import them one after another.")
        .arg(maxImportFileBytes / (1024 * 1024));
}

ImportFileCheck checkImportFile(const QString &text, const QList<ImportColumn> &columns)
{
    // The header counts as one row of the table, so 100,001 rows hold 100,000 data rows and pass,
    // while 100,002 are refused.
    const CsvTable table = parseCsv(text);
    // Counted before any record is made: a record costs far more than its line.
    if (table.rowCount() - 1 > maxImportRows)
        return {
            {},
            QCoreApplication::translate(
                "ImportDialog",
                "That file has more than %1 rows, more than one import takes. Split it into smaller files "
                "and import them one after another.")
                .arg(format::grouped(double(maxImportRows), 0))};
    QList<CsvRecord> records = csvRecords(table);
    if (records.isEmpty())
        return {{},
                QCoreApplication::translate(
                    "ImportDialog",
                    "That file has no data rows. Check it has a header line and at least one row.")};
    // The first record stands for the header here, so this must follow the empty check. Column
    // names are looked up in lower case ("SKU" as "sku"), but the message lists them as the
    // columns spell them.
    const CsvRecord &first = records.first();
    QStringList missing;
    for (const ImportColumn &c : columns) {
        if (c.required && !first.contains(c.name.toLower()))
            missing.append(c.name);
    }
    if (!missing.isEmpty())
        return {
            {},
            QCoreApplication::translate("ImportDialog", "Missing required column(s): %1. Use the template.")
                .arg(missing.join(QStringLiteral(", ")))};
    // The move empties records, which first refers into, so nothing may read first after this.
    return {std::move(records), std::nullopt};
}

QList<ImportRow> importRows(const QList<CsvRecord> &records)
{
    QList<ImportRow> rows;
    rows.reserve(records.size());
    for (const CsvRecord &record : records)
        rows.append(record.entries());
    return rows;
}

QString importReadyText(qsizetype rowCount, ImportKind kind)
{
    // The key is translated by itself and then put into the sentence as %2.
    const QString key = kind == ImportKind::products ? QCoreApplication::translate("ImportDialog", "SKU")
                                                     : QCoreApplication::translate("ImportDialog", "name");
    return QCoreApplication::translate("ImportDialog", "%1 row(s) ready to import. Existing records (matched "
                                                       "on %2) are updated; new ones are created.")
        .arg(rowCount)
        .arg(key);
}

} // namespace tandivo::data_import
