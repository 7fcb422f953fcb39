/*
 * Builds the whole booking sheet in its constructor, from top to bottom: title, stay and money
 * lines, the notice of kept actions, then a button for each row that stayRows returns. A click on
 * an action button closes the sheet and then emits actionChosen, leaving the work to whoever is
 * connected. The PIN row is slipped in while the rows are being added, and its copy button does
 * not close the sheet.
 */
#include "features/hotel/stay/stay_sheet.h"

#include "platform/clipboard.h"
#include "shared/kept_actions_notice.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

void copyPin(QWidget *context, const QString &pin)
{
    platform::Clipboard::current().setText(pin);
    SnackBar::show(context, QObject::tr("PIN copied."));
}

StaySheet::StaySheet(QWidget *context, const Reservation &booking, const QString &currency, ActionStore &kept)
    : BottomSheet(context)
{
    setObjectName(QStringLiteral("staySheet"));
    addDragHandle();
    QVBoxLayout *column = contentLayout();
    QLabel *title = ui::label(stayTitle(booking), ui::TextRole::title, this, QStringLiteral("stayTitle"));
    ui::setEmphasis(title, true);
    column->addWidget(title);
    column->addWidget(
        ui::wrappedLabel(staySubtitle(booking, currency), ui::TextRole::subtitle, this, QStringLiteral("staySubtitle")));
    // Added before the early return below, so a closed booking without actions still shows what is
    // kept for it.
    auto *waiting = new KeptActionsNotice(kept, currency, this);
    waiting->follow(booking.id);
    column->addWidget(waiting);
    const QList<StayRow> rows = stayRows(booking);
    if (rows.isEmpty())
        return;
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    column->addWidget(line);
    // Buttons are aligned left so that they keep their own width instead of stretching across the
    // column.
    const auto addRow = [this, column](const StayRow &row) {
        QPushButton *button = ui::button(ui::ButtonRole::text, row.objectName, row.label, this);
        button->setIcon(icons::icon(row.glyph, 22, ui::color(row.colour)));
        button->setIconSize(QSize(22, 22));
        column->addWidget(button, 0, Qt::AlignLeft);
        // The action is copied for the click handler, because row refers to an element of a list
        // that is gone once the constructor ends.
        const StayAction action = row.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            // Closed first, then the action starts.
            accept();
            Q_EMIT actionChosen(action);
        });
    };
    for (const StayRow &row : rows) {
        addRow(row);
        // The PIN row hangs on the "Check out" row: showsPinRow is true only for a guest in house,
        // and that status always yields this row. It also guarantees the passcode read below has a
        // value.
        if (row.action == StayAction::checkOut && showsPinRow(booking)) {
            auto *pinRow = new QHBoxLayout;
            pinRow->setContentsMargins(12, 0, 0, 0);
            auto *glyph = new QLabel(this);
            glyph->setPixmap(icons::icon(Glyph::pin, 22, ui::color(ui::ColorRole::online)).pixmap(22, 22));
            pinRow->addWidget(glyph);
            const QString pin = *booking.doorPasscode;
            QLabel *text = ui::label(tr("Door PIN: %1").arg(pin), ui::TextRole::body, this, QStringLiteral("stayPin"));
            // Shows the PIN literally; by default a label may take text that looks like markup as
            // rich text.
            text->setTextFormat(Qt::PlainText);
            ui::setEmphasis(text, true);
            pinRow->addWidget(text);
            QPushButton *copy =
                ui::button(ui::ButtonRole::text, QStringLiteral("copyStayPin"), tr("Copy"), this, Glyph::contentCopy);
            copy->setToolTip(tr("Copy the PIN"));
            connect(copy, &QPushButton::clicked, this, [this, pin] { copyPin(this, pin); });
            pinRow->addWidget(copy);
            pinRow->addStretch(1);
            column->addLayout(pinRow);
        }
    }
}

} // namespace tandivo::hotel
