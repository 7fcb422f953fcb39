/*
 * Asks for the starting cash and opens a shift with it. Confirming first checks the text and then
 * builds the draft from the same text, with empty meaning 0 in both steps. The two steps have to
 * agree on that, because the action can no longer tell empty from unreadable.
 */
#include "features/shifts/dialogs/open_till_dialog.h"

#include "features/shifts/dialogs/typed_amount.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QLineEdit>
#include <QTimer>

namespace tandivo::shifts {

namespace {

// The returned shift is dropped; the task only reports that opening succeeded, or passes the
// failure on.
QCoro::Task<> opened(ShiftService service, ShiftOpeningDraft draft, ActionKey key)
{
    QCoro::Task<Shift> opening = service.open(draft, std::move(key));
    co_await std::move(opening);
}

} // namespace

OpenTillDialog::OpenTillDialog(QWidget *parent, ShiftService service, ActionKey key)
    : DialogFrame(parent, {.objectName = QStringLiteral("openTillDialog"),
                           .title = tr("Open the till"),
                           .width = ui::DialogWidth::narrow}),
      m_service(service), m_key(std::move(key)),
      m_float(new ui::FormField(QStringLiteral("openingFloat"), tr("Opening float"), this))
{
    body()->addWidget(ui::wrappedLabel(tr("How much cash is in the drawer to start with?"), ui::TextRole::body,
                                       this, QStringLiteral("openTillText")));
    m_float->setHint(QStringLiteral("0.00"));
    m_float->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(m_float);
    addDismissButton(QStringLiteral("cancelOpenTill"), tr("Cancel"));
    addConfirmButton(QStringLiteral("openTill"), tr("Open"));
    setConfirmCheck([this] {
        const TypedAmount typed = typedAmount(m_float->edit()->text());
        // Empty, "0" and "150" pass, while "-5" has a value below 0 and gets the first message.
        // Text without a value that is not empty gets the second.
        if (typed.empty || (typed.value && *typed.value >= 0)) {
            m_float->setError(std::nullopt);
            return true;
        }
        m_float->setError(typed.value ? tr("The float cannot be below 0.")
                                      : tr("Enter the float as a number, or leave it empty for 0."));
        return false;
    });
    setConfirmAction([this] {
        // Empty text has no value and becomes 0 here. Unreadable text would become 0 as well, so
        // the check must have turned it away before.
        return opened(m_service, {typedAmount(m_float->edit()->text()).value.value_or(0)}, m_key);
    });
    ui::tellKeptOnClose(this, m_key);
    QLineEdit *edit = m_float->edit();
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
}

} // namespace tandivo::shifts
