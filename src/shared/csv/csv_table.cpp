/*
 * Copies a table's text views into owned strings, row by row, so that the lists stay valid after
 * the table is gone.
 */
#include "shared/csv/csv_table.h"

namespace tandivo {

QStringList CsvRow::toStringList() const
{
    QStringList out;
    out.reserve(m_size);
    for (const QStringView field : *this)
        out.append(field.toString());
    return out;
}

QList<QStringList> CsvTable::toLists() const
{
    QList<QStringList> out;
    out.reserve(rowCount());
    for (const CsvRow row : *this)
        out.append(row.toStringList());
    return out;
}

} // namespace tandivo
