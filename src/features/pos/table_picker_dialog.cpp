/*
 * Shows the floors' tables as tiles and hands back the one tapped, or nothing. askForTable packs
 * its arguments into FloorTiles, opens the dialog and suspends; a tap stores the table in an
 * optional shared by both and accepts, while Cancel rejects and leaves it empty.
 */
#include "features/pos/table_picker_dialog.h"

#include "platform/finished_or_gone.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::pos {

TablePickerDialog::TablePickerDialog(const FloorTiles &tiles,
                                     std::shared_ptr<std::optional<DiningTable>> chosen, QWidget *parent)
    : QDialog(parent), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("tablePicker"));
    setWindowTitle(tr("Tables"));
    setFixedWidth(480);
    auto *column = new QVBoxLayout(this);
    // The side margins leave 480 - 24 - 24 = 432 pixels for the content.
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::label(tr("Tables"), ui::TextRole::title, this, QStringLiteral("dialogTitle")));

    if (tiles.floors.isEmpty()) {
        column->addWidget(ui::wrappedLabel(tr("No floors or tables set up yet. Add them under Settings → "
                                              "Restaurant."),
                                           ui::TextRole::body, this, QStringLiteral("noFloors")));
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(480);
        // Has no parent yet; setWidget below hands it to the scroll area, which then owns it.
        auto *content = new QWidget;
        auto *inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(8);
        inner->addWidget(ui::wrappedLabel(
            tr("Tap a free table to start an order, or an occupied one to open its running order."),
            ui::TextRole::helper, content, QStringLiteral("tableHint")));
        // A copy, so the smaller side and gap stay within this dialog and the caller's tiles keep
        // theirs.
        FloorTiles small = tiles;
        small.side = 82;
        small.gap = 8;
        // The table is copied out before accept(), since accepting ends the wait in askForTable,
        // which then reads the shared value.
        addFloorTiles(inner, content, small, [this](const DiningTable &table) {
            *m_chosen = table;
            accept();
        });
        scroll->setWidget(content);
        column->addWidget(scroll, 1);
    }

    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("cancelTables"), tr("Cancel"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

QCoro::Task<std::optional<DiningTable>> askForTable(QWidget *till, QList<DiningFloor> floors,
                                                    std::optional<QString> currentTableId,
                                                    QHash<QString, WaitingOrder> openByTable,
                                                    QString currency)
{
    // Shared ownership keeps the choice readable after the dialog is gone, and keeps the target
    // valid for a tap if the coroutine goes first.
    auto chosen = std::make_shared<std::optional<DiningTable>>();
    FloorTiles tiles{std::move(floors), std::move(openByTable), std::move(currency),
                     std::move(currentTableId)};
    auto *dialog = new TablePickerDialog(tiles, chosen, till);
    QPointer<TablePickerDialog> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    // The dialog is a child of the till and would otherwise pile up there with each opening; the
    // guard is null when the till took it along.
    if (guard)
        guard->deleteLater();
    if (!result || *result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *chosen;
}

} // namespace tandivo::pos
