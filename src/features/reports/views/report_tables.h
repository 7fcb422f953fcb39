#pragma once

// A table block as the report views show it. In the graphical view, the
// sortable table: "Sort by" with its direction, the first 300 rows (in the
// order chosen) and a note beyond them, the totals row over every row, the
// service's own total kept last. In the text view, the still table of every
// row, its totals row left out when it holds nothing.
//
//     card->add(sortableReportTable(QStringLiteral("reportTable_0"), std::move(read), card));

#include "features/reports/rules/table_reading.h"

#include <QString>

class QWidget;

namespace tandivo::ui {
class BlockDocument;
class BlockTable;
} // namespace tandivo::ui

namespace tandivo::reports {

// The most rows the sortable table shows; its totals still cover them all.
inline constexpr int tableRowLimit = 300;

ui::BlockTable *sortableReportTable(const QString &objectName, ReadTable table, QWidget *parent);
ui::BlockDocument *stillReportTable(const QString &objectName, ReadTable table, QWidget *parent);

} // namespace tandivo::reports
