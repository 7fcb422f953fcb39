/*
 * Builds the form, keeps the chosen day in m_date and reads the other values from the widgets when
 * they are needed. The dialog frame is given checkAmount as its check and save as its action; save
 * sends what draft() gathers. Picking a day runs as a detached coroutine, which changes m_date and
 * the button's text together.
 */
#include "features/accounting/expenses/expense_dialog.h"

#include "core/async.h"
#include "services/accounting/accounting_views.h"
#include "shared/day_picker.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tandivo::accounting {

ExpenseDialog::ExpenseDialog(QWidget *parent, AccountingService books, ActionKey key, QList<Account> accounts,
                             QString currency, QDateTime now)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("expenseDialog"),
                               .title = tr("Record Expense"),
                               .width = ui::DialogWidth::regular}),
      m_books(books), m_key(std::move(key)), m_now(now), m_date(now)
{
    m_account = ui::comboBox(QStringLiteral("expenseAccount"));
    // The list shows the account's name and carries its code as item data, which draft() reads
    // back.
    for (const Account &a : accounts)
        m_account->addItem(a.name, a.code);
    m_account->setCurrentIndex(0);
    body()->addWidget(
        new ui::FormField(m_account, QStringLiteral("expenseAccountField"), tr("Expense account"), this));

    m_amountField = new ui::FormField(QStringLiteral("expenseAmount"), tr("Amount (%1)").arg(currency), this);
    m_amount = m_amountField->edit();
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited comes from the user's typing and not from setText, so the error goes as soon as
    // the amount is changed by hand.
    connect(m_amount, &QLineEdit::textEdited, this, [this] { m_amountField->setError(std::nullopt); });
    body()->addWidget(m_amountField);

    auto *description =
        new ui::FormField(QStringLiteral("expenseDescription"), tr("Description (optional)"), this);
    m_description = description->edit();
    body()->addWidget(description);

    m_payment = ui::comboBox(QStringLiteral("expensePayment"));
    for (ExpensePay pay : expensePays())
        m_payment->addItem(expensePayLabel(pay), int(pay));
    m_payment->setCurrentIndex(0);
    body()->addWidget(
        new ui::FormField(m_payment, QStringLiteral("expensePaymentField"), tr("Payment"), this));

    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(ui::label(tr("Date"), ui::TextRole::helper, this));
    dayRow->addStretch(1);
    m_day = ui::button(ui::ButtonRole::outlined, QStringLiteral("expenseDay"), longDay(m_date.date()), this,
                       Glyph::calendarToday);
    connect(m_day, &QPushButton::clicked, this, [this] { startDetached(pickTheDay()); });
    dayRow->addWidget(m_day);
    body()->addLayout(dayRow);

    addDismissButton(QStringLiteral("cancelExpense"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveExpense"), tr("Save"));
    setConfirmCheck([this] { return checkAmount(); });
    setConfirmAction([this] { return save(); });
    ui::tellKeptOnClose(this, m_key);
    m_amount->setFocus();
}

ExpenseDraft ExpenseDialog::draft() const
{
    // With no payment selected the item data would be empty, so cash is used instead.
    const int pay = m_payment->currentIndex() < 0 ? int(ExpensePay::cash) : m_payment->currentData().toInt();
    // A text that is no valid amount gives 0 here without a message; checkAmount is the method
    // that reports it.
    return {m_date, m_account->currentData().toString(), expenseAmount(m_amount->text()).value_or(0),
            ExpensePay(pay), m_description->text()};
}

bool ExpenseDialog::checkAmount()
{
    if (expenseAmount(m_amount->text()))
        return true;
    m_amountField->setError(tr("Enter a valid amount."));
    m_amount->setFocus();
    return false;
}

QCoro::Task<> ExpenseDialog::pickTheDay()
{
    // The dialog can be destroyed while the picker is open. The pointer is tested after the wait
    // and before any member is touched.
    QPointer<ExpenseDialog> self(this);
    const QDate shown = m_date.date();
    // The earliest day is 1 January three years before the day shown, not before today: with 10
    // June 2024 shown it is 1 January 2021. Today's date, taken from m_now, is the latest.
    const QDate first(shown.year() - 3, 1, 1);
    QCoro::Task<std::optional<QDate>> picking = pickDay(this, tr("Date"), shown, first, m_now.date());
    const std::optional<QDate> day = co_await std::move(picking);
    // When no day comes back, the form keeps the one it had.
    if (!self || !day)
        co_return;
    // A picked day is sent at its midnight.
    m_date = day->startOfDay();
    m_day->setText(longDay(*day));
}

QCoro::Task<> ExpenseDialog::save()
{
    // The form is read once, before the wait, so typing while the request runs does not alter the
    // expense being sent.
    const ExpenseDraft expense = draft();
    ActionKey key = m_key;
    co_await m_books.recordExpense(expense, key);
}

} // namespace tandivo::accounting
