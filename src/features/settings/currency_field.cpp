/*
 * Turns a line edit into a button for the currency sheet. A left click, the arrow action and a few
 * keys all start pick, which waits for the sheet and writes the chosen code into the text.
 * m_picking is shared by these ways in and lets one sheet open at a time.
 */
#include "features/settings/currency_field.h"

#include "core/async.h"
#include "shared/icons.h"
#include "shared/pickers/reference_data.h"
#include "shared/pickers/search_picker_sheet.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace tandivo::settings {

CurrencyField::CurrencyField(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    QAction *open =
        addAction(icons::icon(Glyph::arrowDropDown, 24, ui::color(ui::ColorRole::onSurfaceVariant)),
                  QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("pickCurrency"));
    connect(open, &QAction::triggered, this, [this] { startDetached(pick()); });
}

QCoro::Task<> CurrencyField::pick()
{
    // One click may start pick twice, as the arrow lies inside the field; the second call ends
    // here.
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<CurrencyField> self(this);
    const QString current = text().trimmed();
    const QString title = tr("Select currency");
    QCoro::Task<std::optional<QString>> picking = showSearchPicker(this, currencyOptions(), current, title);
    const std::optional<QString> picked = co_await std::move(picking);
    // The field may have been deleted while the sheet was open.
    if (!self)
        co_return;
    m_picking = false;
    // No value means the sheet was closed without a choice.
    if (picked)
        setText(*picked);
}

void CurrencyField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        startDetached(pick());
}

void CurrencyField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_F4:
        startDetached(pick());
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace tandivo::settings
