/*
 * Fills the form for adding or editing an account and sends what was typed to the service. The
 * constructor seeds the fields from a draft of the given account, or of none. The confirm button
 * runs save(), which reads them back through draft() and awaits the service under the id kept
 * since opening.
 */
#include "features/accounting/chart/account_dialog.h"

#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QLineEdit>

namespace tandivo::accounting {

AccountDialog::AccountDialog(QWidget *parent, AccountingService books, std::optional<Account> account)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("accountDialog"),
                               .title = account ? tr("Edit Account") : tr("New Account"),
                               .width = ui::DialogWidth::narrow}),
      m_books(books), m_id(account ? account->id : std::nullopt)
{
    const AccountDraft start = AccountDraft::of(account);
    m_type = start.type;
    auto *code = new ui::FormField(QStringLiteral("accountCode"), tr("Code"), this);
    m_code = code->edit();
    m_code->setText(start.code);
    auto *name = new ui::FormField(QStringLiteral("accountName"), tr("Name"), this);
    m_name = name->edit();
    m_name->setText(start.name);
    m_types = ui::comboBox(QStringLiteral("accountType"));
    for (const QString &t : accountTypes())
        m_types->addItem(t, t);
    // A type not among the ten shows none, and goes back as it was.
    m_types->setCurrentIndex(int(accountTypes().indexOf(m_type)));
    // Qt emits activated for the user's picks only, not for setCurrentIndex, so m_type keeps the
    // starting type, even one the list lacks (index -1), until a row is chosen.
    connect(m_types, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_type = m_types->itemData(index).toString();
    });
    auto *type = new ui::FormField(m_types, QStringLiteral("accountTypeField"), tr("Type"), this);
    body()->addWidget(code);
    body()->addWidget(name);
    body()->addSpacing(4);
    body()->addWidget(type);
    addDismissButton(QStringLiteral("cancelAccount"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveAccount"), tr("Save"));
    setConfirmAction([this] { return save(); });
    m_code->setFocus();
}

AccountDraft AccountDialog::draft() const
{
    return {m_code->text(), m_name->text(), m_type};
}

QCoro::Task<> AccountDialog::save()
{
    // Both values are locals of the coroutine, so they stay alive and unchanged across the await,
    // even if the fields are edited meanwhile.
    const AccountDraft typed = draft();
    const std::optional<QString> id = m_id;
    co_await m_books.saveAccount(id, typed);
}

} // namespace tandivo::accounting
