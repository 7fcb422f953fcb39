/*
 * Compares the fields and extra text states of a page with snapshots taken when they were last
 * clean, and lets saving, cancelling and leaving depend on the difference. save() validates, runs
 * the stored action through guarded() and on success takes new snapshots; a failure goes to the
 * matching fields first, then to the failure line or snack bar. cancel() and the LeaveGuard both
 * ask through mayLeave(). The form can be destroyed while these coroutines wait, so they hold a
 * QPointer to it and test that before going on.
 */
#include "shared/ui/form.h"

#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/reveal.h"

#include "core/async.h"

#include <QAbstractButton>
#include <QLabel>

namespace tandivo::ui {

namespace {

// Gives the guard a task that answers yes when the form is already gone.
QCoro::Task<bool> leaveAtOnce()
{
    co_return true;
}

} // namespace

Form::Form(QWidget *page) : QObject(page), m_page(page)
{
    setObjectName(QStringLiteral("form"));
    QPointer<Form> self(this);
    // Plain lambdas that hand out the form's own coroutine: a coroutine
    // lambda's captures would die with the guard while it waits.
    new LeaveGuard(
        page, [self] { return self && self->isDirty(); },
        [self] { return self ? self->mayLeave() : leaveAtOnce(); });
}

void Form::addField(FormField *field, const QString &serviceName)
{
    m_fields.append(field);
    m_serviceNames.insert(field, serviceName.isEmpty() ? field->name() : serviceName);
    // The value at this moment counts as clean, so a record filled in afterwards makes the form
    // dirty until markClean().
    m_cleanValues.insert(field, field->value());
    connect(field, &FormField::valueChanged, this, &Form::updateDirty);
    // By the time destroyed() comes the FormField part is gone, so the pointer serves here just as
    // a key. Left in the lists, it would be read by the next isDirty().
    connect(field, &QObject::destroyed, this, [this, field] {
        m_fields.removeOne(field);
        m_serviceNames.remove(field);
        m_cleanValues.remove(field);
    });
}

FormField *Form::fieldFor(const QString &serviceName) const
{
    for (FormField *f : m_fields) {
        if (m_serviceNames.value(f) == serviceName)
            return f;
    }
    return nullptr;
}

// The reader runs at once for its snapshot and again at each dirty check, so what it captures must
// live as long as the form. Both lists grow together: one index pairs a reader with its snapshot.
void Form::addState(std::function<QString()> read)
{
    m_cleanStates.append(read());
    m_states.append(std::move(read));
}

void Form::noteChange()
{
    updateDirty();
}

void Form::setButtons(BusyButton *save, QAbstractButton *cancel)
{
    m_saveButton = save;
    m_cancelButton = cancel;
    // The parameters hide the methods of the same names, hence this->save() and this->cancel() in
    // the lambdas.
    if (save)
        connect(save, &QAbstractButton::clicked, this, [this] { startDetached(this->save()); });
    if (cancel)
        connect(cancel, &QAbstractButton::clicked, this, [this] { startDetached(this->cancel()); });
}

void Form::setSaveAction(std::function<QCoro::Task<>()> action)
{
    m_action = std::move(action);
}

void Form::setFailureLine(QLabel *line, const QString &prefix, Prefix when)
{
    m_failureLine = line;
    m_failurePrefix = prefix;
    m_prefixWhen = when;
}

bool Form::validate()
{
    FormField *first = nullptr;
    for (FormField *f : m_fields) {
        // validate() stands first in the condition so that the fields after the first failure are
        // still checked and show their errors.
        if (!f->validate() && !first)
            first = f;
    }
    if (first) {
        first->setFocus();
        reveal(first);
    }
    return !first;
}

void Form::clearErrors()
{
    for (FormField *f : m_fields)
        f->setError(std::nullopt);
    if (m_failureLine)
        showText(m_failureLine, std::nullopt);
}

QStringList Form::showFieldErrors(const QMap<QString, QString> &errors)
{
    QStringList unplaced;
    FormField *first = nullptr;
    for (auto it = errors.cbegin(); it != errors.cend(); ++it) {
        FormField *f = fieldFor(it.key());
        if (!f) {
            unplaced << it.key() + QStringLiteral(": ") + it.value();
            continue;
        }
        f->setError(it.value());
        // The map runs by service name, not by position on the page. With "price" added before
        // "name", the errors come as name, price, and the focus still goes to price.
        if (!first || m_fields.indexOf(f) < m_fields.indexOf(first))
            first = f;
    }
    if (first) {
        first->setFocus();
        reveal(first);
    }
    return unplaced;
}

// Works from the present values, so typing a change and then undoing it makes the form clean
// again.
bool Form::isDirty() const
{
    for (const FormField *f : m_fields) {
        if (f->value() != m_cleanValues.value(f))
            return true;
    }
    for (qsizetype i = 0; i < m_states.size(); ++i) {
        if (m_states.at(i)() != m_cleanStates.at(i))
            return true;
    }
    return false;
}

void Form::markClean()
{
    for (const FormField *f : m_fields)
        m_cleanValues.insert(f, f->value());
    for (qsizetype i = 0; i < m_states.size(); ++i)
        m_cleanStates[i] = m_states.at(i)();
    updateDirty();
}

void Form::updateDirty()
{
    const bool dirty = isDirty();
    // dirtyChanged() marks a switch between clean and dirty, not each keystroke.
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    Q_EMIT dirtyChanged(dirty);
}

void Form::setSaving(bool saving)
{
    m_saving = saving;
    if (m_saveButton)
        m_saveButton->setBusy(saving);
    if (m_cancelButton)
        m_cancelButton->setEnabled(!saving);
    Q_EMIT savingChanged(saving);
}

void Form::showFailure(const Failure &failure)
{
    const QStringList unplaced = showFieldErrors(failure.fieldErrors);
    // When fields took all the errors, nothing more is shown. If "name" has a field and "tax" has
    // none, the text left for the line or snack bar is "tax: " with its message. Without field
    // errors the failure's own message stands.
    if (!failure.fieldErrors.isEmpty() && unplaced.isEmpty())
        return;
    Failure shown = failure;
    if (!failure.fieldErrors.isEmpty())
        shown.message = unplaced.join(QStringLiteral(", "));
    const QString text = prefixed(shown, m_failurePrefix, m_prefixWhen);
    if (m_failureLine)
        showText(m_failureLine, text);
    else
        showErrorSnackBar(m_page, text);
}

QCoro::Task<bool> Form::save()
{
    // A second click while the action is still running must not start it again.
    if (m_saving || !m_action)
        co_return false;
    // Cleared before validating, so an old failure does not stand beside new field errors.
    if (m_failureLine)
        showText(m_failureLine, std::nullopt);
    if (!validate())
        co_return false;
    QPointer<Form> self(this);
    setSaving(true);
    // Locals, not temporaries of the co_await expression (a g++ 12 fault
    // destroys some of those twice).
    OnFailure onFailure = OnFailure::handle([self](const Failure &f) {
        if (self)
            self->showFailure(f);
    });
    QCoro::Task<> action = m_action();
    const bool ok = co_await guarded(m_page, std::move(action), std::move(onFailure));
    if (!self)
        co_return false;
    setSaving(false);
    if (!ok)
        co_return false;
    // Comes before saved(), whose handler may leave the page: the guard would otherwise still find
    // unsaved changes and ask.
    markClean();
    Q_EMIT saved();
    co_return true;
}

QCoro::Task<bool> Form::cancel()
{
    if (m_saving)
        co_return false;
    QPointer<Form> self(this);
    const bool leave = co_await mayLeave();
    if (!self || !leave)
        co_return false;
    // Left on purpose: the navigator need not ask again.
    markClean();
    Q_EMIT cancelled();
    // A handler of cancelled() may have destroyed the form, and m_page could not be read then.
    if (!self)
        co_return true;
    if (Navigator *nav = Navigator::of(m_page)) {
        QWidget *top = nav->top();
        // Pops when the form's page is the top one or lies inside it; otherwise the pop would
        // close a page that is not this form's.
        if (top == m_page || (top && top->isAncestorOf(m_page)))
            nav->pop();
    }
    co_return true;
}

QCoro::Task<bool> Form::mayLeave()
{
    // Asks isDirty() rather than m_dirty, so a state that changed without noteChange() still
    // counts.
    if (!isDirty())
        co_return true;
    QPointer<Form> self(this);
    const Question question = leaveQuestion();
    const bool yes = co_await confirm(m_page, question);
    // A form destroyed during the question answers false, even if the user said yes.
    co_return yes &&self;
}

Question Form::leaveQuestion()
{
    return {.title = tr("Leave with unsaved changes?"),
            .message = tr("What you changed here is not saved and will be lost."),
            .confirmLabel = tr("Leave"),
            .cancelLabel = tr("Stay"),
            .destructive = true};
}

} // namespace tandivo::ui
