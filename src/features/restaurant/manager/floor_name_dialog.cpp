/*
 * Wraps one text field in the dialog frame and hands the trimmed text to the caller's `send`, so
 * adding and renaming differ only in what the caller passes.
 */
#include "features/restaurant/manager/floor_name_dialog.h"

#include "shared/ui/form_field.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::restaurant {

FloorNameDialog::FloorNameDialog(QWidget *parent, const QString &title, const QString &hint,
                                 const QString &initial, Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("floorDialog"), .title = title,
                           .width = ui::DialogWidth::narrow}),
      m_send(std::move(send)), m_name(new ui::FormField(QStringLiteral("floorName"), tr("Floor name"), this))
{
    m_name->setHint(hint);
    m_name->edit()->setText(initial);
    body()->addWidget(m_name);
    addDismissButton(QStringLiteral("cancelFloor"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveFloor"), tr("Save"));
    // Trims just as the action below does: "  " is refused and " Bar " goes out as "Bar".
    setConfirmCheck([this] { return !m_name->edit()->text().trimmed().isEmpty(); });
    setConfirmAction([this] { return m_send(m_name->edit()->text().trimmed()); });
    // Runs from the event loop, after construction; with the edit as context it is dropped if the
    // edit is gone first.
    QTimer::singleShot(0, m_name->edit(), [edit = m_name->edit()] { edit->setFocus(); });
}

} // namespace tandivo::restaurant
