#pragma once

// Push buttons by role: filled (the main action), outlined (a second one),
// text (a quiet, link-like one) and chip. The icon takes the role's colour.
//
//     auto *save = ui::button(ui::ButtonRole::filled, QStringLiteral("save"), tr("Save"), this);
//     auto *print = ui::button(ui::ButtonRole::outlined, QStringLiteral("testPrint"), tr("Test print"),
//                              this, Glyph::print);

#include "shared/icons.h"
#include "shared/ui/roles.h"

#include <optional>

class QPushButton;

namespace tandivo::ui {

QPushButton *button(ButtonRole role, const QString &objectName, const QString &text,
                    QWidget *parent = nullptr, std::optional<Glyph> glyph = std::nullopt);

// The colour of text and icons on a button of the role.
QColor contentColor(ButtonRole role);

} // namespace tandivo::ui
