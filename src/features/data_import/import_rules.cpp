#include "features/data_import/import_rules.h"

#include "shared/csv/csv.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::data_import {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImportDialog", text);
}

} // namespace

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
    return tr("That file is larger than %1 MB, more than one import takes. Split it into smaller files "
              "and import them one after another.")
        .arg(maxImportFileBytes / (1024 * 1024));
}

ImportFileCheck checkImportFile(const QString &text, const QList<ImportColumn> &columns)
{
    const CsvTable table = parseCsv(text);
    // Counted before any record is made: a record costs far more than its line.
    if (table.rowCount() - 1 > maxImportRows)
        return {{},
                tr("That file has more than %1 rows, more than one import takes. Split it into smaller files "
                   "and import them one after another.")
                    .arg(format::grouped(double(maxImportRows), 0))};
    QList<CsvRecord> records = csvRecords(table);
    if (records.isEmpty())
        return {{}, tr("That file has no data rows. Check it has a header line and at least one row.")};
    const CsvRecord &first = records.first();
    QStringList missing;
    for (const ImportColumn &c : columns) {
        if (c.required && !first.contains(c.name.toLower()))
            missing.append(c.name);
    }
    if (!missing.isEmpty())
        return {{},
                tr("Missing required column(s): ") + missing.join(QStringLiteral(", ")) +
                    tr(". Use the template.")};
    return {std::move(records), std::nullopt};
}

json::bj::object importBody(const json::bj::object &extraBody, const QList<CsvRecord> &rows)
{
    json::bj::object body;
    for (const auto &entry : extraBody) {
        if (entry.key() != "rows")
            body[entry.key()] = entry.value();
    }
    json::bj::array list;
    list.reserve(size_t(rows.size()));
    for (const CsvRecord &record : rows) {
        json::bj::object row;
        for (const auto &[name, value] : record.entries())
            row[json::toJsonString(name)] = json::toJsonString(value);
        list.push_back(std::move(row));
    }
    body["rows"] = std::move(list);
    return body;
}

QString importReadyText(qsizetype rowCount, const QString &endpoint)
{
    const QString key = endpoint.contains(QLatin1String("product")) ? tr("SKU") : tr("name");
    return QString::number(rowCount) + tr(" row(s) ready to import. Existing records (matched on ") + key +
           tr(") are updated; new ones are created.");
}

} // namespace tandivo::data_import
