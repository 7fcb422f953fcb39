/*
 * Carries an entry's tone from addEntry() to painting as a dynamic property on its action. The
 * icon is tinted once, when the entry is added; the text colour is chosen each time the style
 * option is filled.
 */
#include "shared/ui/menu.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace tandivo::ui {

namespace {
constexpr char kMenuToneProperty[] = "menuTone";
}

Menu::Menu(QWidget *parent) : QMenu(parent) {}

QAction *Menu::addEntry(const QString &key, const QString &text, std::optional<Glyph> glyph,
                        std::optional<ColorRole> tone)
{
    const QColor tint = tone ? color(*tone) : color(ColorRole::onSurfaceVariant);
    QAction *a = glyph ? addAction(icons::icon(*glyph, 18, tint), text) : addAction(text);
    a->setObjectName(key);
    // Set only when a tone was given, so that an invalid property later means "no tone".
    if (tone)
        a->setProperty(kMenuToneProperty, int(*tone));
    return a;
}

void Menu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call comes first because it fills the palette and state that the lines below read
    // and change.
    QMenu::initStyleOption(option, action);
    // The highlighted entry keeps the highlight's colours, a disabled one the disabled text.
    if (!action || !action->isEnabled() || (option->state & QStyle::State_Selected))
        return;
    const QVariant tone = action->property(kMenuToneProperty);
    const QColor c = color(tone.isValid() ? ColorRole(tone.toInt()) : ColorRole::onSurface);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        option->palette.setColor(role, c);
}

} // namespace tandivo::ui
