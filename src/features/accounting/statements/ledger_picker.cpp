/*
 * Fills a drop-down with accounts and reports the code of the one the user picks. Each item
 * carries its code as data, so the shown text is never taken apart; showAccounts refills the box
 * without its signals.
 */
#include "features/accounting/statements/ledger_picker.h"

#include "shared/ui/combo.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace tandivo::accounting {

LedgerPicker::LedgerPicker(QWidget *parent)
    : QWidget(parent), m_box(ui::comboBox(QStringLiteral("ledgerAccount"), ui::ComboWidth::full, this))
{
    setObjectName(QStringLiteral("ledgerPicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 2, 16, 4);
    row->setSpacing(12);
    row->addWidget(ui::label(tr("Account"), ui::TextRole::caption, this));
    row->addWidget(m_box, 1);
    // activated comes only from the user's choice, not from setCurrentIndex, so showing a ledger
    // does not ask for it again.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Q_EMIT accountChosen(m_box->itemData(index).toString());
    });
}

void LedgerPicker::showAccounts(const QList<Account> &accounts, const QString &code)
{
    const QSignalBlocker quiet(m_box);
    m_box->clear();
    for (const Account &a : accounts)
        m_box->addItem(a.code + QStringLiteral(" · ") + a.name, a.code);
    // An unknown code gives -1, which clears the choice; otherwise the first item added would stay
    // chosen.
    m_box->setCurrentIndex(m_box->findData(code));
}

} // namespace tandivo::accounting
