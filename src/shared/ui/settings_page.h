#pragma once

// A settings page: it loads, shows and saves. Until its load succeeded the
// page shows a spinner in place of its rows, or the failure with "Retry",
// and Save is disabled: a page never saves what it could not read. What
// changed since the load is tracked by its Form (form.h), which asks "Leave
// with unsaved changes?"; Save checks the fields and runs the save action,
// keeping everything entered when it fails. A page that stores each change
// as it is made (a till's own devices) has no Save button.
//
//     m_page = new ui::SettingsPage(QStringLiteral("messagingSettings"), this);
//     m_page->form()->addField(m_sender);
//     m_page->column()->addWidget(section);
//     m_page->column()->addWidget(ui::switchRow(tr("E-mail receipts"), QStringLiteral("emailReceipts")));
//     m_page->setLoader([this] { return fill(); });          // throws when it fails
//     m_page->setSaveAction([this] { return send(); });
//     startDetached(m_page->load());
//
//     auto *devices = new ui::SettingsPage(QStringLiteral("devices"), this, ui::Saving::eachChange);
//     devices->setLoader([this] { return untilProfile(); });

#include "shared/ui/user_message.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace tandivo {
class EmptyState;
class Spinner;
} // namespace tandivo

namespace tandivo::ui {

class BusyButton;
class Form;

enum class Saving { onSave, eachChange };

class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    enum class State { loading, failed, ready };
    Q_ENUM(State)

    explicit SettingsPage(const QString &objectName, QWidget *parent = nullptr,
                          Saving saving = Saving::onSave);

    // Where the page's rows go.
    QVBoxLayout *column() const { return m_column; }
    Form *form() const { return m_form; }
    // "Save", at the foot of the rows; none for a page saved on each change.
    BusyButton *saveButton() const { return m_save; }

    // What load() runs to fill the rows; a failure shows with "Retry".
    void setLoader(std::function<QCoro::Task<>()> load);
    // What Save runs after the fields' checks.
    void setSaveAction(std::function<QCoro::Task<>()> action);
    // The title over a failed load's message; "Could not load settings" unless set.
    void setFailureTitle(const QString &title);

    // Loads and shows the rows, the form clean; true when it succeeded and
    // no newer load started meanwhile.
    QCoro::Task<bool> load();
    // What Save runs: nothing unless loaded; true when saved.
    QCoro::Task<bool> save();

    State state() const { return m_state; }

Q_SIGNALS:
    void stateChanged(State state);
    void saved();

private:
    void setState(State state);

    Saving m_saving;
    QStackedWidget *m_pages;
    Spinner *m_spinner;
    QWidget *m_failedPage;
    EmptyState *m_failure = nullptr;
    QWidget *m_rows;
    QVBoxLayout *m_column;
    Form *m_form;
    BusyButton *m_save = nullptr;
    std::function<QCoro::Task<>()> m_load;
    QString m_failureTitle;
    State m_state = State::loading;
    int m_loads = 0;
};

} // namespace tandivo::ui
