/*
 * Takes an amount and a reason for one drawer movement and hands them to the shift service on
 * confirm. The type is fixed at construction and the title comes from the caller, so one class
 * serves each kind of movement. The check puts its message on the amount field, and the action
 * then reads both fields again to build the draft.
 */
#include "features/shifts/dialogs/movement_dialog.h"

#include "features/shifts/dialogs/typed_amount.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"

#include <QLineEdit>
#include <QTimer>

namespace tandivo::shifts {

namespace {

// Owns copies of the service, draft and key, so the request does not depend on the dialog staying
// alive. A failure passes through the co_await to whoever awaits this task.
QCoro::Task<> recorded(ShiftService service, MovementDraft draft, ActionKey key)
{
    QCoro::Task<> recording = service.recordMovement(std::move(draft), std::move(key));
    co_await std::move(recording);
}

} // namespace

MovementDialog::MovementDialog(QWidget *parent, ShiftService service, ActionKey key, QString shiftId,
                               MovementType type, const QString &prompt)
    : DialogFrame(parent, {.objectName = QStringLiteral("movementDialog"),
                           .title = prompt,
                           .width = ui::DialogWidth::narrow}),
      m_service(service), m_key(std::move(key)), m_shiftId(std::move(shiftId)), m_type(type),
      m_amount(new ui::FormField(QStringLiteral("movementAmount"), tr("Amount"), this)),
      m_reason(new ui::FormField(QStringLiteral("movementReason"), tr("What for"), this))
{
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setHint(QStringLiteral("0.00"));
    m_reason->setHint(tr("Paid the delivery van, moved to safe…"));
    body()->addWidget(m_amount);
    body()->addWidget(m_reason);
    addDismissButton(QStringLiteral("cancelMovement"), tr("Cancel"));
    addConfirmButton(QStringLiteral("recordMovement"), tr("Record"));
    setConfirmCheck([this] {
        const TypedAmount typed = typedAmount(m_amount->edit()->text());
        if (typed.value && *typed.value > 0) {
            m_amount->setError(std::nullopt);
            return true;
        }
        // An empty field and a typed 0 both ask for an amount above 0; only text that cannot be
        // read gets the message about numbers. The reason is not checked and may be empty.
        m_amount->setError(typed.value || typed.empty ? tr("Enter an amount above 0.")
                                                      : tr("Enter the amount as a number."));
        return false;
    });
    setConfirmAction([this] {
        // The fallback to 0 is only for the type's sake: the check lets no text without a value
        // through.
        MovementDraft draft{m_shiftId, m_type, typedAmount(m_amount->edit()->text()).value.value_or(0),
                            m_reason->edit()->text().trimmed()};
        return recorded(m_service, std::move(draft), m_key);
    });
    ui::tellKeptOnClose(this, m_key);
    QLineEdit *edit = m_amount->edit();
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
}

} // namespace tandivo::shifts
