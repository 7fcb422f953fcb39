/*
 * Makes a line edit act as a button for a search sheet. Mouse, keys and arrow all lead to pick,
 * which opens the sheet, waits for it and writes the chosen value into the field. The m_picking
 * flag keeps a second sheet from opening meanwhile.
 */
#include "shared/pickers/list_pick_field.h"

#include "core/async.h"
#include "shared/icons.h"
#include "shared/pickers/search_picker_sheet.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace tandivo {

ListPickField::ListPickField(QList<PickOption> (*options)(), QString title, const QString &arrowName,
                             QWidget *parent)
    : QLineEdit(parent), m_options(options), m_title(std::move(title))
{
    // This stops typing only; setText in pick still changes the field.
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    QAction *open =
        addAction(icons::icon(Glyph::arrowDropDown, 24, ui::color(ui::ColorRole::onSurfaceVariant)),
                  QLineEdit::TrailingPosition);
    open->setObjectName(arrowName);
    connect(open, &QAction::triggered, this, [this] { startDetached(pick()); });
}

QCoro::Task<> ListPickField::pick()
{
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<ListPickField> self(this);
    const QString current = text().trimmed();
    // The options are fetched anew at each opening, and the trimmed text is handed over as the
    // current value.
    QCoro::Task<std::optional<QString>> picking = showSearchPicker(this, m_options(), current, m_title);
    const std::optional<QString> picked = co_await std::move(picking);
    // The field may be destroyed while the sheet is open, so m_picking is touched only after this
    // check.
    if (!self)
        co_return;
    m_picking = false;
    if (picked)
        setText(*picked);
}

void ListPickField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        startDetached(pick());
}

void ListPickField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_F4:
        startDetached(pick());
        // The key is used up here; other keys keep the line edit's own handling.
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace tandivo
