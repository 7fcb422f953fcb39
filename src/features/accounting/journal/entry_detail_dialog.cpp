#include "features/accounting/journal/entry_detail_dialog.h"

#include "services/accounting/ledger_numbers.h"
#include "shared/ui/labels.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::accounting {

namespace {

constexpr int kAmountColumn = 120;

QLabel *amountCell(double amount, const QString &currency, QWidget *parent, const QString &name)
{
    QLabel *cell =
        ui::label(amount == 0 ? QString() : ledgerMoney(currency, amount), ui::TextRole::body, parent, name);
    cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->setFixedWidth(kAmountColumn);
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
    for (const JournalItem &item : entry.items) {
        auto *row = new QWidget(rows);
        row->setObjectName(QStringLiteral("entryLine"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        QLabel *account = ui::label(item.account, ui::TextRole::body, row, QStringLiteral("entryAccount"));
        account->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(account, 1);
        line->addWidget(amountCell(item.debit, currency, row, QStringLiteral("entryDebit")));
        line->addWidget(amountCell(item.credit, currency, row, QStringLiteral("entryCredit")));
        column->addWidget(row);
    }
    column->addStretch(1);
    scroll->setWidget(rows);
    scroll->setMinimumHeight(std::min(360, 40 + int(entry.items.size()) * 30));
    body()->addWidget(scroll, 1);
    addDismissButton(QStringLiteral("closeEntry"), tr("Close"));
    setDefaultButton(dismissButton());
}

} // namespace tandivo::accounting
