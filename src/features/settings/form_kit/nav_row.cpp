/*
 * Lays labels out inside a push button so that the whole row acts as one control. The button has
 * no text of its own, so its name and its size have to come from elsewhere.
 */
#include "features/settings/form_kit/nav_row.h"

#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::settings {

NavRow::NavRow(const QString &objectName, Glyph glyph, const QString &title, const QString &subtitle,
               QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(objectName);
    ui::setRole(this, ui::ButtonRole::text);
    // Screen readers would otherwise find a button without text.
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(16);
    const QColor tint = ui::color(ui::ColorRole::onSurfaceVariant);
    row->addWidget(icons::label(glyph, 24, tint, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(ui::label(title, ui::TextRole::body, this));
    texts->addWidget(ui::label(subtitle, ui::TextRole::helper, this));
    row->addLayout(texts, 1);
    row->addWidget(icons::label(Glyph::chevronRight, 24, tint, this));
    // Mouse events pass through the labels to the button beneath.
    for (QLabel *l : findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize NavRow::sizeHint() const
{
    // QPushButton measures its own text and icon, both empty here, so the layout is asked instead.
    return layout()->sizeHint();
}

QSize NavRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

} // namespace tandivo::settings
