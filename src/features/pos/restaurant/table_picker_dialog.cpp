/*
 * Asks for a table in a dialog and returns the answer through a coroutine. askForTable() creates
 * an optional shared between the dialog and awaitAnswer(); a tapped tile fills it and accepts,
 * while dismissing leaves it empty, which means no table.
 */
#include "features/pos/restaurant/table_picker_dialog.h"

#include "features/pos/sheets/awaited_answer.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::pos {

TablePickerDialog::TablePickerDialog(const FloorTiles &tiles,
                                     std::shared_ptr<std::optional<DiningTable>> chosen, QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("tablePicker"),
                           .title = tr("Tables"),
                           .width = ui::DialogWidth::wide}),
      m_chosen(std::move(chosen))
{
    QVBoxLayout *column = body();

    if (tiles.floors.isEmpty()) {
        column->addWidget(ui::wrappedLabel(tr("No floors or tables set up yet. Add them under Settings → "
                                              "Restaurant."),
                                           ui::TextRole::body, this, QStringLiteral("noFloors")));
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Caps the height at 480 pixels; more floors than that scroll inside the dialog.
        scroll->setMaximumHeight(480);
        auto *content = new QWidget;
        auto *inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(8);
        inner->addWidget(ui::wrappedLabel(
            tr("Tap a free table to start an order, or an occupied one to open its running order."),
            ui::TextRole::helper, content, QStringLiteral("tableHint")));
        // A copy, since `tiles` is const and the dialog wants its own side and gap. Below a side
        // of 100 TableTile also switches to its smaller fonts.
        FloorTiles small = tiles;
        small.side = 82;
        small.gap = 8;
        // The table is stored before accept(), so the answer is in place by the time the dialog
        // closes.
        addFloorTiles(inner, content, small, [this](const DiningTable &table) {
            *m_chosen = table;
            accept();
        });
        // Set only once its layout is filled: QScrollArea wants the layout in place before
        // setWidget(), which also takes ownership of the parentless content.
        scroll->setWidget(content);
        column->addWidget(scroll, 1);
    }

    addDismissButton(QStringLiteral("cancelTables"), tr("Cancel"));
}

QCoro::Task<std::optional<DiningTable>> askForTable(QWidget *till, QList<DiningFloor> floors,
                                                    std::optional<QString> currentTableId,
                                                    QHash<QString, WaitingOrder> openByTable,
                                                    QString currency)
{
    auto chosen = std::make_shared<std::optional<DiningTable>>();
    // Positional initialisation follows the member order of FloorTiles, which differs from the
    // parameter order here: the current table comes last. Side and gap keep their defaults, as the
    // dialog sets its own.
    const FloorTiles tiles{std::move(floors), std::move(openByTable), std::move(currency),
                           std::move(currentTableId)};
    return awaitAnswer(new TablePickerDialog(tiles, chosen, till), chosen);
}

} // namespace tandivo::pos
