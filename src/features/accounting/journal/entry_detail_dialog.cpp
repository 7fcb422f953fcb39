/*
 * Lays out a journal entry as a scrolling column of lines, each with its account, debit and
 * credit. Each line is a widget with its own layout, so nothing aligns the columns by itself. The
 * amount cells are collected while the lines are built, and then all get the width of the widest.
 * Everything is built once, in the constructor.
 */
#include "features/accounting/journal/entry_detail_dialog.h"

#include "services/accounting/ledger_numbers.h"
#include "shared/ui/labels.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::accounting {

namespace {

// The amount columns are as wide as the entry's widest amount, no wider:
// the account takes the rest of the line.
constexpr int kLeastAmountColumn = 64;

// A zero amount gives an empty label, not a missing one, so the cell still holds its column open
// and the other side stays in place.
QLabel *amountCell(double amount, const QString &currency, QWidget *parent, const QString &name)
{
    QLabel *cell =
        ui::label(amount == 0 ? QString() : ledgerMoney(currency, amount), ui::TextRole::body, parent, name);
    cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

} // namespace

EntryDetailDialog::EntryDetailDialog(QWidget *parent, const JournalDetail &entry, const QString &currency)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("entryDetailDialog"),
                               .title = entry.entryNo,
                               .width = ui::DialogWidth::wide})
{
    body()->addWidget(ui::label(entry.caption, ui::TextRole::caption, this, QStringLiteral("entryCaption")));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(2);
    QList<QLabel *> amounts;
    int amountWidth = kLeastAmountColumn;
    for (const JournalItem &item : entry.items) {
        auto *row = new QWidget(rows);
        row->setObjectName(QStringLiteral("entryLine"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        // A long account name wraps rather than being cut ("1300 Accounts Receiva").
        QLabel *account =
            ui::wrappedLabel(item.account, ui::TextRole::body, row, QStringLiteral("entryAccount"));
        line->addWidget(account, 1);
        for (QLabel *cell : {amountCell(item.debit, currency, row, QStringLiteral("entryDebit")),
                             amountCell(item.credit, currency, row, QStringLiteral("entryCredit"))}) {
            line->addWidget(cell);
            amounts.append(cell);
            // Starts at the least width and only grows: cells that ask for 58, 91 and 70 take it
            // from 64 to 91.
            amountWidth = std::max(amountWidth, cell->sizeHint().width());
        }
        column->addWidget(row);
    }
    // The widest amount is known only after the last line. Fixing widths inside the loop above
    // would leave earlier lines narrower than later ones.
    for (QLabel *cell : amounts)
        cell->setFixedWidth(amountWidth);
    // Takes up the spare height, so that a short entry's lines stay together at the top.
    column->addStretch(1);
    scroll->setWidget(rows);
    // Asks for 40 pixels plus 30 a line, up to 360: two lines give 100, and eleven would give 370
    // and are held to 360. Beyond that the lines scroll.
    scroll->setMinimumHeight(std::min(360, 40 + int(entry.items.size()) * 30));
    body()->addWidget(scroll, 1);
    addDismissButton(QStringLiteral("closeEntry"), tr("Close"));
    setDefaultButton(dismissButton());
}

} // namespace tandivo::accounting
