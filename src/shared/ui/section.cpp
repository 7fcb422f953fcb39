/*
 * Stacks a title row and the section's widgets in one column. The header row is the column's first
 * item, so widgets given to add follow below it in call order and become children of the section.
 */
#include "shared/ui/section.h"

#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::ui {

Section::Section(const QString &title, QWidget *parent)
    : QWidget(parent), m_header(new QHBoxLayout), m_title(wrappedLabel(title, TextRole::title, this)),
      m_column(new QVBoxLayout(this))
{
    setProperty(kSurfaceRoleProperty, roleName(SurfaceRole::section));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    m_header->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the title the spare width, which keeps the header buttons at the right end.
    m_header->addWidget(m_title, 1);
    // The header layout was made without a parent; the column takes ownership of it here.
    m_column->addLayout(m_header);
}

void Section::add(QWidget *widget)
{
    m_column->addWidget(widget);
}

QToolButton *Section::addHeaderButton(Glyph glyph, const QString &toolTip, const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(glyph, 20, color(ColorRole::onSurfaceVariant)));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    // Buttons are appended, so the first one added stands leftmost.
    m_header->addWidget(button);
    return button;
}

} // namespace tandivo::ui
