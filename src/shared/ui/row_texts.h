#pragma once

// What one painted row of a list shows, in one vocabulary for every list: a
// badge or a glyph at the start, the title (with a red tag or a chip after
// it) over a grey subtitle and, where the list has one, a third line, and at
// the end a bold figure over a small caption, or an action glyph. Tones are
// theme colours. A model answers the whole under rowTextsRole (the title
// under Qt::DisplayRole); RowDelegate (row_delegate.h) paints it.
//
//     ui::RowTexts t{.badge = name.left(1), .title = name, .subtitle = phone,
//                    .figure = format::money(code, owed), .caption = tr("owing"),
//                    .captionTone = ui::ColorRole::warning};
//     return ui::rowData(t, role);

#include "shared/icons.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace tandivo::ui {

struct RowTexts
{
    QString badge;              // a letter in a round badge at the start
    std::optional<Glyph> glyph; // a glyph there instead: bare, or in the badge
    bool glyphInBadge = false;
    ColorRole tone = ColorRole::onSurfaceVariant; // the bare glyph's colour (a tinted badge's too)
    QString title;
    bool struck = false; // the title struck through: what no longer counts
    QString tag;         // small and red after the title ("(inactive)")
    QString chip;        // a chip after the title ("In transit")
    std::optional<Tone> chipTone;
    QString subtitle; // grey under the title
    std::optional<ColorRole> subtitleTone;
    bool subtitleStrong = false;
    QString detail; // a grey third line; the row grows to hold it
    QString figure; // bold at the end
    std::optional<ColorRole> figureTone;
    QString caption;                      // small under the figure
    std::optional<ColorRole> captionTone; // none: grey
    std::optional<Glyph> action;          // a glyph at the end in place of the figure (edit)
};

// The role under which a painted-row model answers a row's RowTexts.
inline constexpr int rowTextsRole = Qt::UserRole + 40;

// What a painted-row model answers for `role`: the title to read and to
// search by, the subtitle as the tool tip, the whole for the delegate.
QVariant rowData(const RowTexts &texts, int role);
// The same, the texts made by `make` only for a role that shows them.
template <typename Make> QVariant rowData(int role, Make &&make)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
    case rowTextsRole:
        return rowData(make(), role);
    default:
        return {};
    }
}
// The texts a model answers at `index`; empty when it answers none.
RowTexts rowTextsAt(const QModelIndex &index);

} // namespace tandivo::ui

Q_DECLARE_METATYPE(tandivo::ui::RowTexts)
