#pragma once

// Reading numbers back out of a report's cells: which texts are strictly a
// figure, the number a text holds, which columns are figures, and the text
// of a column's cell in the totals row. Pure functions of texts and cells.
//
//     isNumericCell(u"GHS 1,234.50")   -> true      isNumericCell(u"12 kg") -> false
//     readCellNumber(u"(45)")          -> 45        readCellNumber(u"2025-03-14") -> none
//
// A cell may carry the number its text was made from (block_data.h); totals
// use that number and read the text only where it carries none. Rows are
// read through readTable() (table_reading.h), which gives every cell its
// number once.

#include "shared/ui/block_data.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tandivo::reports {

// Strictly a figure: after trimming, an optional "%" behind, and once a
// leading unit (one to four ASCII letters) or currency sign with the spaces
// after it, an optional minus and digits, grouped in threes by commas or
// plain, with optional decimals after a point.
bool isNumericCell(QStringView text);

// The number in a text: every character but the digits, "." and "-"
// deleted, the rest read as an optional minus, digits and at most one point
// (".5", "5."); none when nothing readable is left.
std::optional<double> readCellNumber(QStringView text);

// What a column holds, for alignment, sorting, totals and charts.
enum class ColumnKind {
    text,
    number,
    // A number never summed and never charted: its header holds "%", or every
    // cell of it that counts ends in "%".
    percent,
};

// By the texts of the rows that have a cell there: cells empty or "—" do
// not count; a figure column has at least one that counts and at least 60 %
// of those pass isNumericCell.
ColumnKind columnKind(int column, const QString &header, const QList<ui::BlockRow> &rows);

// The column's cell in the totals row, over `rows` in the order shown:
// a number column's sum of the cells' numbers in the prefix and decimals of
// the first cell holding one ("" when none does); a percent column ""; the
// label column "Total · N rows"; any other "".
QString columnTotal(int column, const QString &header, bool isLabel, ColumnKind kind,
                    const ui::BlockRowsView &rows);

} // namespace tandivo::reports
