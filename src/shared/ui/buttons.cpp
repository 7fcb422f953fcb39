/*
 * Builds a push button with its role, object name and optional icon set in one call, taking the
 * icon's colour from the same role.
 */
#include "shared/ui/buttons.h"

#include "shared/ui/labels.h"

#include <QPushButton>

namespace tandivo::ui {

QPushButton *button(ButtonRole role, const QString &objectName, const QString &text, QWidget *parent,
                    std::optional<Glyph> glyph)
{
    auto *b = new QPushButton(withoutMnemonic(text), parent);
    b->setObjectName(objectName);
    setRole(b, role);
    if (glyph) {
        b->setIcon(icons::icon(*glyph, 18, contentColor(role)));
        b->setIconSize(QSize(18, 18));
    }
    return b;
}

QColor contentColor(ButtonRole role)
{
    switch (role) {
    case ButtonRole::filled:
        return color(ColorRole::onPrimary);
    case ButtonRole::outlined:
    case ButtonRole::text:
        return color(ColorRole::primary);
    case ButtonRole::chip:
        return color(ColorRole::onSurfaceVariant);
    }
    // Stands after the switch instead of in a default label, so a compiler can still warn about a
    // role that has no case.
    return color(ColorRole::onSurface);
}

} // namespace tandivo::ui
