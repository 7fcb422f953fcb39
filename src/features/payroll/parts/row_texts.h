#pragma once

// What one painted row of the payroll lists shows, worked out once per load
// (PaintedRowModel) and only painted afterwards (PayrollRowDelegate): a
// round badge with a letter or a glyph, the title with a small red tag after
// it, a grey subtitle, and at the end a bold figure over a small caption.

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QString>

#include <optional>

namespace tandivo::payroll {

struct RowTexts
{
    QString badge;              // a letter in a round badge; empty: none
    std::optional<Glyph> glyph; // a glyph instead of the letter
    ui::ColorRole glyphTone = ui::ColorRole::primary;
    QString title;
    QString tag; // after the title, small and red ("(inactive)")
    QString subtitle;
    QString figure;
    QString caption;
    std::optional<ui::ColorRole> captionTone; // none: grey
};

// The roles PaintedRowModel answers besides Qt::DisplayRole (the title).
enum RowRole {
    badgeRole = Qt::UserRole + 20,
    glyphRole,     // int of Glyph, or invalid
    glyphToneRole, // int of ColorRole
    tagRole,
    subtitleRole,
    figureRole,
    captionRole,
    captionToneRole, // int of ColorRole, or invalid
};

} // namespace tandivo::payroll
