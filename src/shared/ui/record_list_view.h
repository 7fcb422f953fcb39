#pragma once

// A long list on a screen: a table over a RecordModel (through a sort and
// filter proxy, money and quantity columns through their delegates), and in
// its place, as the load goes, a spinner, the empty state, "No matches" for
// a search that hides every row, or the failure with "Retry" (the cloud-off
// glyph when no answer came). Never a widget per row.
//
//     m_list = new ui::RecordListView(QStringLiteral("salesList"), this);
//     m_list->setModel(m_model);
//     m_list->setEmptyState(Glyph::receiptLong, tr("No sales yet"));
//     m_list->setFailureTitle(tr("Could not load sales"));
//     connect(m_list, &ui::RecordListView::retryRequested, this, &SalesScreen::reload);
//     connect(m_list, &ui::RecordListView::recordActivated, this,
//             [this](int row) { open(m_model->at(row)); });
//     startDetached(ui::loadRecords(m_list, m_model, m_sales.list()));   // record_load.h
//
// A reset of the model (setRecords) shows its rows, ending a loading or
// failed state; beginLoad() and showFailure() enter those states.

#include "shared/icons.h"
#include "shared/ui/user_message.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QStackedWidget;
class QTableView;

namespace tandivo::ui {

class MoneyDelegate;
class QuantityDelegate;
class RecordProxyModel;
class RecordTableModel;

class RecordListView : public QWidget
{
    Q_OBJECT
public:
    enum class State { records, empty, noMatches, loading, failed, offline };
    Q_ENUM(State)

    explicit RecordListView(const QString &objectName, QWidget *parent = nullptr);

    // Shows `model` (not taken over: keep it alive as long as the view).
    void setModel(RecordTableModel *model);
    RecordTableModel *model() const { return m_model; }
    RecordProxyModel *proxy() const { return m_proxy; }
    QTableView *table() const { return m_table; }

    // The state of a list with no records; the button shows only with both
    // its label and its action.
    void setEmptyState(Glyph glyph, const QString &title, std::optional<QString> message = std::nullopt,
                       std::optional<QString> actionLabel = std::nullopt,
                       std::function<void()> onAction = {});
    // The state of a search that hides every row.
    void setNoMatchesState(Glyph glyph, const QString &title, const QString &message);
    // The title over a failure's message; "Could not load" unless set.
    void setFailureTitle(const QString &title);
    // A phrase before the failure's message (ui::prefixed); none unless set.
    void setFailurePrefix(const QString &prefix, Prefix when = Prefix::always);
    // The currency code before amounts in money columns; none unless set.
    void setCurrency(const QString &code);

    State state() const { return m_state; }

    // Shows the spinner; returns the load's number.
    int beginLoad();
    bool isCurrentLoad(int load) const { return load == m_load; }
    // Shows the failure with "Retry" in place of the list.
    void showFailure(std::exception_ptr error);
    // Shows the rows, or the empty or no-matches state.
    void showRecords();

    // The model row of a row of the table.
    int sourceRow(int viewRow) const;

Q_SIGNALS:
    void retryRequested();
    // A row was activated (double click, Enter): its model row.
    void recordActivated(int sourceRow);
    void stateChanged(State state);

private:
    void setState(State state);
    void applyDelegates();
    void followModel();

    RecordTableModel *m_model = nullptr;
    RecordProxyModel *m_proxy;
    QStackedWidget *m_pages;
    QTableView *m_table;
    QWidget *m_loading;
    QWidget *m_empty;
    QWidget *m_noMatches;
    QWidget *m_failure = nullptr;
    MoneyDelegate *m_money;
    QuantityDelegate *m_quantity;
    QString m_failureTitle;
    QString m_failurePrefix;
    Prefix m_prefixWhen = Prefix::always;
    State m_state = State::empty;
    int m_load = 0;
};

} // namespace tandivo::ui
