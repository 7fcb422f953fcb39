/*
 * Builds the two forms of the statement page around one card, which sheetCard makes with its
 * heading already in place. scrollingSheet puts the whole page in a scroll area and lets the card
 * grow with its parts, while tableSheet keeps the page fixed and gives the spare height to the
 * table. Both reparent the widgets they are handed to the card, which then owns them.
 */
#include "features/accounting/statements/statement_sheet.h"

#include "features/accounting/statements/sheet_lines_view.h"

#include "shared/ui/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::accounting {

namespace {

constexpr int kSheetWidth = 820;

QFrame *sheetCard(const QList<SheetLine> &heading, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("statementCard"));
    ui::setSurfaceRole(card, ui::SurfaceRole::elevatedCard);
    card->setMaximumWidth(kSheetWidth);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(4);
    auto *head = new SheetLinesView(QStringLiteral("sheetHeading"), card);
    head->setLines(heading);
    column->addWidget(head);
    return card;
}

// The card in the middle of the row, no wider than a sheet.
QHBoxLayout *centred(QFrame *card)
{
    // Stretch 1:100:1 lets the card take nearly all of a narrow row. In a row of 1020 pixels its
    // share would be 1000, but the maximum of 820 holds it back and about 100 remain on each side.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100);
    row->addStretch(1);
    return row;
}

} // namespace

QWidget *scrollingSheet(const QList<SheetLine> &heading, const QList<QWidget *> &parts, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("statementSheet"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("statementPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    QFrame *card = sheetCard(heading, page);
    for (QWidget *part : parts) {
        part->setParent(card);
        card->layout()->addWidget(part);
    }
    column->addLayout(centred(card));
    column->addStretch(1);
    // The page has no parent until here, where the scroll area takes ownership. Its layout has to
    // be set before this call.
    scroll->setWidget(page);
    return scroll;
}

QWidget *tableSheet(const QList<SheetLine> &heading, QWidget *table, QWidget *foot, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("statementSheet"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    QFrame *card = sheetCard(heading, page);
    // sheetCard always installs a QVBoxLayout, which makes this cast valid. It is needed because
    // QLayout::addWidget takes no stretch.
    auto *cardColumn = static_cast<QVBoxLayout *>(card->layout());
    table->setParent(card);
    cardColumn->addWidget(table, 1);
    foot->setParent(card);
    cardColumn->addSpacing(8);
    cardColumn->addWidget(foot);
    column->addLayout(centred(card), 1);
    return page;
}

} // namespace tandivo::accounting
