#pragma once

// "Tables": the floors and their tables as smaller tiles, the current table
// filled in. Tapping a tile closes the dialog with that table; "Cancel" (or
// Escape) closes it without one.

#include "features/pos/restaurant/table_floors.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <memory>
#include <optional>

namespace tandivo::pos {

class TablePickerDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // The chosen table is written to `chosen`, which outlives the dialog.
    TablePickerDialog(const FloorTiles &tiles, std::shared_ptr<std::optional<DiningTable>> chosen,
                      QWidget *parent);

private:
    std::shared_ptr<std::optional<DiningTable>> m_chosen;
};

// Opens the picker over `till` and waits: the table, or none when it was
// cancelled or its page went away.
QCoro::Task<std::optional<DiningTable>> askForTable(QWidget *till, QList<DiningFloor> floors,
                                                    std::optional<QString> currentTableId,
                                                    QHash<QString, WaitingOrder> openByTable,
                                                    QString currency);

} // namespace tandivo::pos
