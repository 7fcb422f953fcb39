/*
 * Wraps a read table in one of two views, a sortable one with a row limit or a still one without,
 * both taking their totals rule from the column kinds.
 */
#include "features/reports/views/report_tables.h"

#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"

#include <QCoreApplication>

namespace tandivo::reports {

ui::BlockTable *sortableReportTable(const QString &objectName, ReadTable table, QWidget *parent)
{
    auto *view = new ui::BlockTable(objectName, parent);
    view->setSortable(true);
    view->setFitToRows(true);
    view->setRowLimit(tableRowLimit, [](int shown, int all) {
        return QCoreApplication::translate("ReportTables",
                                           "Showing %1 of %2. Use the Text view or export for the full list.")
            .arg(shown)
            .arg(all);
    });
    // The table is this function's own copy, so its kinds and block can be moved out separately.
    // The rule goes in ahead of the block it applies to.
    view->setTotalsRule(totalsRule(std::move(table.kinds)));
    view->setBlock(std::move(table.block));
    return view;
}

ui::BlockDocument *stillReportTable(const QString &objectName, ReadTable table, QWidget *parent)
{
    auto *view = new ui::BlockDocument(objectName, parent);
    view->setTotalsRule(totalsRule(std::move(table.kinds)));
    view->setBlock(std::move(table.block));
    return view;
}

} // namespace tandivo::reports
