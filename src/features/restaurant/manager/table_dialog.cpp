/*
 * Builds the form for adding or editing one table and turns its fields into a TableDraft. The
 * constructor fills the fields from the given table or with defaults, then hands the frame a check
 * and an action for its confirm button. Both read the fields as they stand at that moment. The
 * action relies on the check having passed, since draft() yields none for a blank name or
 * unreadable seats.
 */
#include "features/restaurant/manager/table_dialog.h"

#include "features/restaurant/manager/plan_fields.h"

#include "shared/ui/form_field.h"
#include "shared/ui/segmented_control.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::restaurant {

namespace {

constexpr int kDefaultSeats = 4;

} // namespace

TableDialog::TableDialog(QWidget *parent, const std::optional<DiningTable> &table, Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("tableDialog"),
                           .title = table ? tr("Edit table") : tr("Add table"),
                           .width = ui::DialogWidth::narrow}),
      m_send(std::move(send)), m_name(new ui::FormField(QStringLiteral("tableName"), tr("Table name / number"), this)),
      m_seats(new ui::FormField(QStringLiteral("tableSeats"), tr("Seats"), this)),
      m_shape(new ui::SegmentedControl(QStringLiteral("tableShape"), this))
{
    m_name->setHint(tr("e.g. T1"));
    m_name->edit()->setText(table ? table->name : QString());
    m_seats->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // An existing table without seats starts at 4 too, like a new one.
    m_seats->edit()->setText(table && !table->seats.isEmpty() ? table->seats : QString::number(kDefaultSeats));
    requireWholeNumber(m_seats, 1, 9999, tr("Seats must be a whole number"));
    m_shape->addSegment(QStringLiteral("square"), tr("Square"));
    m_shape->addSegment(QStringLiteral("round"), tr("Round"));
    m_shape->setValue(table && table->isRound() ? QStringLiteral("round") : QStringLiteral("square"));
    body()->addWidget(m_name);
    body()->addWidget(m_seats);
    body()->addWidget(m_shape, 0, Qt::AlignLeft);

    addDismissButton(QStringLiteral("cancelTable"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveTable"), tr("Save"));
    setConfirmCheck([this] {
        // A blank name ends the check here, so validate() does not run on the seats until there is
        // a name.
        if (m_name->edit()->text().trimmed().isEmpty())
            return false;
        return m_seats->validate();
    });
    setConfirmAction([this] { return m_send(*draft()); });
    // The focus is set from the event loop, after the constructor has returned. The edit is the
    // timer's context, so the call is dropped if the dialog goes first.
    QTimer::singleShot(0, m_name->edit(), [edit = m_name->edit()] { edit->setFocus(); });
}

std::optional<TableDraft> TableDialog::draft() const
{
    const QString name = m_name->edit()->text().trimmed();
    // The range must stay the same as in the field's own check, or Save could pass the check and
    // find no draft to send.
    const std::optional<int> seats = wholeNumberIn(m_seats->edit()->text(), 1, 9999, kDefaultSeats);
    if (name.isEmpty() || !seats)
        return std::nullopt;
    return TableDraft{.name = name, .seats = *seats, .shape = m_shape->value()};
}

} // namespace tandivo::restaurant
