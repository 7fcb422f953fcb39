#pragma once

// A drop-down menu of actions whose entries may carry a tone: the icon and
// the text of "Correct" in the warning colour, of "Delete" in the error
// colour, the others as the theme draws them.
//
//     auto *menu = new ui::Menu(moreButton);
//     menu->addEntry(QStringLiteral("correct"), tr("Correct"), Glyph::edit, ColorRole::warning);
//     menu->addEntry(QStringLiteral("delete"), tr("Delete"), Glyph::deleteOutline, ColorRole::error);

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QMenu>

#include <optional>

namespace tandivo::ui {

class Menu : public QMenu
{
    Q_OBJECT
public:
    explicit Menu(QWidget *parent = nullptr);

    // An entry named `key`.
    QAction *addEntry(const QString &key, const QString &text, std::optional<Glyph> glyph = std::nullopt,
                      std::optional<ColorRole> tone = std::nullopt);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

} // namespace tandivo::ui
