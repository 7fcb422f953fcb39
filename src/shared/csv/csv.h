#pragma once

#include "shared/csv/csv_record.h"
#include "shared/csv/csv_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tandivo {

// Lenient CSV reading for spreadsheet imports, and the writer of the import
// templates. None of these fails: any text is read as far as it goes and the
// caller judges whether the result makes sense.

// The rows of `text`, in file order. CR LF, LF and a lone CR all end a line.
// A double quote switches quoting on or off anywhere in a field and is dropped;
// two double quotes inside quoting give one. An unclosed quote takes the rest of
// the text. Blank lines give no row; fields are kept untrimmed. The rows come
// in one compact table; toLists() gives owned strings where they are kept.
CsvTable parseCsv(const QString &text);

// The first row of `text` is the header (names trimmed and lower-cased); every
// further row becomes a record of its fields, trimmed, under those names (empty
// where the row is short, extra fields ignored). Rows whose values are all empty
// are dropped. Of two columns with the same name, the later one's value wins.
QList<CsvRecord> parseCsvToMaps(const QString &text);
// The same records from rows parseCsv gave (to count the rows first).
QList<CsvRecord> csvRecords(const CsvTable &rows);

// The header line, then one line per row, joined by LF with no final line end.
// A cell holding a double quote, comma, LF or CR is quoted, its quotes doubled.
// Every cell is first made inert (inertCell).
QString buildCsv(const QStringList &headers, const QList<QStringList> &rows);

// A cell a spreadsheet shows as text and never runs as a formula: one that
// begins with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe, unless the whole cell is a plain number ("-12.50" stays a
// number). Every CSV this application writes passes its cells through here.
QString inertCell(const QString &cell);

// A CSV text from elsewhere (the service's export) written again as
// buildCsv writes it, every cell inert.
QString inertCsv(const QString &text);

} // namespace tandivo
