#pragma once

// The life of an editing form, for a page or a sheet: its fields with their
// rules, the service's field errors put on the matching fields, what changed
// since the last save, Save and Cancel (Save busy and both disabled while
// saving), and "Leave with unsaved changes?" when the page is left.
//
//     m_form = new ui::Form(this);
//     m_form->addField(m_name);                             // service field "name" (the field's name)
//     m_form->addField(m_price, QStringLiteral("retailPrice"));
//     m_form->setButtons(m_save, m_cancel);
//     m_form->setSaveAction([this]() -> QCoro::Task<> { co_await m_products.save(record()); });
//     connect(m_form, &ui::Form::saved, this, [this] { Navigator::of(this)->pop(); });
//     ...fill the fields from the record...
//     m_form->markClean();
//
// A failed save leaves the form as it was: a refusal's field errors go on
// the fields of those names; any other failure (or field errors no field
// takes) shows on the failure line when one is set, else in the red snack bar.

#include "shared/ui/user_message.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;

namespace tandivo::ui {

class BusyButton;
class FormField;
struct Question;

class Form : public QObject
{
    Q_OBJECT
public:
    // `page`: the screen or sheet that holds the fields; the form lives as long.
    explicit Form(QWidget *page);

    // `serviceName`: the field's name in the service's field errors; empty
    // takes the field's own name.
    void addField(FormField *field, const QString &serviceName = QString());
    const QList<FormField *> &fields() const { return m_fields; }
    FormField *fieldFor(const QString &serviceName) const;
    // What else the form holds beyond its fields (a document's lines, a
    // chosen customer), read as text: a change of it makes the form dirty
    // as a field's would. Tell the form of each change with noteChange().
    void addState(std::function<QString()> read);
    void noteChange();

    void setButtons(BusyButton *save, QAbstractButton *cancel = nullptr);
    void setSaveAction(std::function<QCoro::Task<>()> action);
    // Failures of the save on this line (after `prefix`) instead of the snack bar.
    void setFailureLine(QLabel *line, const QString &prefix = QString(), Prefix when = Prefix::always);

    // Checks every field, shows each one's first failure and focuses the first
    // failing field, scrolled into view.
    bool validate();
    void clearErrors();
    // Puts each error on the field of that service name; returns "name: message"
    // of those no field takes, in the map's order.
    QStringList showFieldErrors(const QMap<QString, QString> &errors);

    bool isDirty() const;
    // Takes what the fields hold now as saved.
    void markClean();
    bool isSaving() const { return m_saving; }

    // What Save runs: validates, runs the action, reports a failure; true when saved.
    QCoro::Task<bool> save();
    // What Cancel runs: asks when dirty; on yes emits cancelled() and leaves the page
    // when it is the navigator's top page. True when the form was left.
    QCoro::Task<bool> cancel();
    // Asks "Leave with unsaved changes?" when dirty; true to leave.
    QCoro::Task<bool> mayLeave();

    static Question leaveQuestion();

Q_SIGNALS:
    void dirtyChanged(bool dirty);
    // A save started (true) or ended (false): for more Save buttons than the one.
    void savingChanged(bool saving);
    void saved();
    void cancelled();

private:
    void setSaving(bool saving);
    void showFailure(const Failure &failure);
    void updateDirty();

    QWidget *m_page;
    QList<FormField *> m_fields;
    QHash<const FormField *, QString> m_serviceNames;
    QHash<const FormField *, QString> m_cleanValues;
    QList<std::function<QString()>> m_states;
    QStringList m_cleanStates;
    QPointer<BusyButton> m_saveButton;
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QLabel> m_failureLine;
    QString m_failurePrefix;
    Prefix m_prefixWhen = Prefix::always;
    std::function<QCoro::Task<>()> m_action;
    bool m_saving = false;
    bool m_dirty = false;
};

} // namespace tandivo::ui
