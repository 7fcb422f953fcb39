#pragma once

// "Accounting": the one window onto the service's ledger, for
// administrators and managers (checked here, whatever opened it). Seven
// views under one selector (Profit & Loss, Balance Sheet, Trial Balance,
// General Ledger, Journal Entries, Expenses, Chart of Accounts), a period
// chosen by chips or a custom range, and the app bar's actions for the view
// and the user. Every figure comes from the service; the screen chooses what
// to ask for and lays it out.
//
// Loads are numbered: only the newest one's answer is shown, kept with the
// view, period and account it was asked for, so that a view is drawn only
// from its own answer and a statement prints the period it shows.
//
// Parts: "accountingViews" (the selector, segments "accountingViews_pl" ...),
// "accountingPages" with "accountingLoading", "accountingFailed" and
// "accountingShown" (the range bar, the ledger picker and the body
// "accountingBody"); app-bar actions "recordExpense", "newJournalEntry",
// "newAccount", "printStatement", "rebuildLedger", "refreshAccounting".

#include "features/accounting/frame/loaded_view.h"

#include "services/sync/action_key.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <chrono>
#include <optional>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class AppBar;
class AppScope;
} // namespace tandivo
namespace tandivo::ui {
class SegmentedControl;
}

namespace tandivo::accounting {

class LedgerPicker;
class RangeBar;

class AccountingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AccountingScreen(AppScope &scope, QWidget *parent = nullptr);
    ~AccountingScreen() override;

    // Loads the chosen view again (and the accounts first when none are held).
    QCoro::Task<> load();
    // Prints the statement shown, for the period it was loaded for.
    QCoro::Task<> print();

    View view() const { return m_view; }
    RangeKind rangeKind() const { return m_rangeKind; }
    const QString &ledgerCode() const { return m_ledgerCode; }
    const QList<Account> &accounts() const { return m_accounts; }
    bool isLoading() const { return m_loading; }
    // What is shown: the newest answer (none while loading or failed).
    const LoadedView *shown() const;

    // How long a rebuild is waited for; the default unless a test says less.
    void setRebuildDeadline(std::chrono::milliseconds deadline) { m_rebuildDeadline = deadline; }

    // The actions of the app bar and the rows (administrators' ones refuse others).
    QCoro::Task<> recordExpense();
    QCoro::Task<> newManualEntry();
    QCoro::Task<> accountForm(std::optional<Account> account);
    QCoro::Task<> entryDetail(QString id);
    QCoro::Task<> rebuild();

private:
    void chooseView(View view);
    void pressRange(RangeKind kind);
    QCoro::Task<> pickCustom();
    void chooseLedgerAccount(const QString &code);
    QString currency() const;
    bool isAdmin() const;

    void drawFrame();
    void showLoading();
    void showFailure();
    void showAnswer();
    QWidget *bodyOf(LoadedView &loaded);
    void replaceBody(QWidget *body);

    AppScope &m_scope;
    View m_view = View::profitLoss;
    RangeKind m_rangeKind = RangeKind::year;
    std::optional<CustomRange> m_custom;
    QString m_ledgerCode = QStringLiteral("1100");
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<LoadedView> m_answer;
    QList<Account> m_accounts;
    ui::LoadSequence m_loads;
    std::chrono::milliseconds m_rebuildDeadline = AccountingService::defaultRebuildDeadline;
    // One per action that records something: a retry of the same draft goes
    // under the same client UUID.
    ActionKey m_entryKey;
    ActionKey m_expenseKey;
    bool m_rebuilding = false;

    AppBar *m_bar = nullptr;
    QToolButton *m_recordExpense = nullptr;
    QToolButton *m_newEntry = nullptr;
    QToolButton *m_newAccount = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_rebuild = nullptr;
    QToolButton *m_refresh = nullptr;
    ui::SegmentedControl *m_views = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_failedPage = nullptr;
    QWidget *m_shownPage = nullptr;
    RangeBar *m_rangeBar = nullptr;
    LedgerPicker *m_picker = nullptr;
    QWidget *m_divider = nullptr;
    QVBoxLayout *m_bodySlot = nullptr;
    QWidget *m_body = nullptr;
};

} // namespace tandivo::accounting
