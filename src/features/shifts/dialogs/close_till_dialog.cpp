/*
 * Asks for the counted cash, compares it with the expected amount on each change of the text, and
 * sends the closing on confirm. The typed text is the single source: the live difference, the
 * confirm check and the sent draft each read it anew through typedAmount. The service's answer
 * goes into a shared holder, from which the caller takes it once the dialog is accepted.
 */
#include "features/shifts/dialogs/close_till_dialog.h"

#include "core/format.h"
#include "features/shifts/dialogs/typed_amount.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tandivo::shifts {

namespace {

// Takes everything by value and uses no dialog member, so it can run on after the dialog is
// destroyed. The answer is written only when the service succeeds; if it throws, the holder stays
// empty.
QCoro::Task<> closed(ShiftService service, ClosingDraft draft, ActionKey key,
                     std::shared_ptr<std::optional<ShiftClosing>> answer)
{
    QCoro::Task<ShiftClosing> closing = service.close(std::move(draft), std::move(key));
    ShiftClosing got = co_await std::move(closing);
    *answer = got;
}

ui::TextRole roleOf(CountDifference::Kind kind)
{
    switch (kind) {
    case CountDifference::Kind::exact:
        return ui::TextRole::success;
    case CountDifference::Kind::over:
        return ui::TextRole::warning;
    case CountDifference::Kind::shortBy:
        return ui::TextRole::error;
    }
    // Reached only for a value outside the three kinds; the switch has no default, so compilers
    // can warn when a new kind is left out.
    return ui::TextRole::body;
}

} // namespace

CloseTillDialog::CloseTillDialog(QWidget *parent, ShiftService service, ActionKey key, QString shiftId,
                                 double expected, QString currency)
    : DialogFrame(parent, {.objectName = QStringLiteral("closeTillDialog"),
                           .title = tr("Close the till"),
                           .width = ui::DialogWidth::narrow}),
      m_service(service), m_key(std::move(key)), m_shiftId(std::move(shiftId)), m_expected(expected),
      m_currency(std::move(currency)),
      m_counted(new ui::FormField(QStringLiteral("countedCash"), tr("Counted cash"), this)),
      m_expectedLine(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("closeExpected"))),
      m_difference(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("closeDifference")))
{
    body()->addWidget(ui::wrappedLabel(tr("Count the cash in the drawer and enter the total."), ui::TextRole::body,
                                       this, QStringLiteral("closeTillText")));
    body()->addWidget(ui::label(tr("Count first, then enter it."), ui::TextRole::helper, this,
                                QStringLiteral("closeTillNote")));
    m_counted->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_counted->setHint(QStringLiteral("0.00"));
    body()->addWidget(m_counted);
    body()->addWidget(m_expectedLine);
    body()->addWidget(m_difference);
    addDismissButton(QStringLiteral("cancelCloseTill"), tr("Cancel"));
    addConfirmButton(QStringLiteral("closeShift"), tr("Close shift"));
    // A typed 0 has a value and passes, so an empty drawer can be closed; an empty field has none
    // and does not.
    setConfirmCheck([this] { return typedAmount(m_counted->edit()->text()).value.has_value(); });
    setConfirmAction([this] {
        // Dereferencing the optional is valid only because the check above holds for the same
        // text; loosening that check means changing this line too.
        ClosingDraft draft{m_shiftId, *typedAmount(m_counted->edit()->text()).value};
        return closed(m_service, std::move(draft), m_key, m_closing);
    });
    ui::tellKeptOnClose(this, m_key);
    connect(m_counted->edit(), &QLineEdit::textChanged, this, &CloseTillDialog::showDifference);
    // No text change has happened yet, so this first call disables the button and hides both
    // lines. It has to follow addConfirmButton, whose button it uses.
    showDifference();
    QLineEdit *edit = m_counted->edit();
    // The zero timer fires once control is back in the event loop, after construction. With the
    // field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
}

void CloseTillDialog::showDifference()
{
    const std::optional<double> counted = typedAmount(m_counted->edit()->text()).value;
    confirmButton()->setEnabled(counted.has_value());
    m_expectedLine->setVisible(counted.has_value());
    m_difference->setVisible(counted.has_value());
    if (!counted)
        return;
    m_expectedLine->setText(tr("Expected  %1 %2").arg(m_currency, format::fixed(m_expected, 2)));
    const CountDifference d = countDifference(m_currency, *counted, m_expected);
    m_difference->setText(d.text);
    // The kind is also kept as a plain number on the label, readable without parsing the
    // translated text.
    m_difference->setProperty("differenceKind", int(d.kind));
    ui::setTextRole(m_difference, roleOf(d.kind));
    ui::setEmphasis(m_difference, true);
}

} // namespace tandivo::shifts
