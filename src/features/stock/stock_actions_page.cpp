/*
 * Offers three stock tasks as large pressable cards and turns each press into a signal of the
 * page. The page opens nothing itself, so its owner decides what follows. actionCard() builds each
 * card by laying labels out inside a button.
 */
#include "features/stock/stock_actions_page.h"

#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// A card the keyboard reaches: a button with the glyph, the title and its line.
QPushButton *actionCard(QWidget *parent, const QString &name, Glyph glyph, const QString &title,
                        const QString &line)
{
    // The button gets no text of its own, since its content is the layout placed on it below.
    QPushButton *card = ui::button(ui::ButtonRole::outlined, name, QString(), parent);
    card->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(icons::label(glyph, 28, ui::color(ui::ColorRole::primary), card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = ui::label(title, ui::TextRole::body, card);
    ui::setEmphasis(heading, true);
    texts->addWidget(heading);
    texts->addWidget(ui::label(line, ui::TextRole::caption, card));
    // The stretch gives the texts all the spare width, which keeps the chevron at the far end.
    row->addLayout(texts, 1);
    row->addWidget(icons::label(Glyph::chevronRight, 24, ui::color(ui::ColorRole::onSurfaceVariant), card));
    // The labels cover most of the button and would otherwise be the widgets under the pointer;
    // letting mouse events through gives the button its hover and clicks. This must come after the
    // last label is added, as it reaches only those already there.
    for (QLabel *l : card->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button takes its size hint from its text and icon, not from a layout, so without this
    // the card could be too low for its two lines. It needs the filled row to measure.
    card->setMinimumHeight(row->sizeHint().height());
    return card;
}

} // namespace

StockActionsPage::StockActionsPage(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    QPushButton *stocktake =
        actionCard(this, QStringLiteral("stocktakeCard"), Glyph::factCheck, tr("Stocktake"),
                   tr("Count the shelves and correct the system to match"));
    QPushButton *adjustment = actionCard(this, QStringLiteral("adjustmentCard"), Glyph::tune,
                                         tr("Stock Adjustment"), tr("Correction, waste, or expiry"));
    QPushButton *movement =
        actionCard(this, QStringLiteral("movementCard"), Glyph::swapHoriz, tr("Stock Movement"),
                   tr("Warehouse-to-warehouse or warehouse-to-shop transfer"));
    connect(stocktake, &QPushButton::clicked, this, &StockActionsPage::stocktakeRequested);
    connect(adjustment, &QPushButton::clicked, this, &StockActionsPage::adjustmentRequested);
    connect(movement, &QPushButton::clicked, this, &StockActionsPage::movementRequested);
    column->addWidget(stocktake);
    column->addWidget(adjustment);
    column->addWidget(movement);
    // Takes the height left over, so the cards stay together at the top.
    column->addStretch(1);
}

} // namespace tandivo::stock
