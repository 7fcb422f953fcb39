#pragma once

// A small card for a summary: its label in small grey type over the figure
// in large bold type, a glyph in the primary colour before them when given.
// A tone colours the figure (a loss in red, a gain in green).
//
//     auto *value = new ui::StatCard(QStringLiteral("stockValue"), tr("Stock value (cost)"), this,
//                                    Glyph::inventory);
//     value->setFigure(format::money(currency, total));
//     value->setTone(ui::Tone::error);       // none: the plain colour
//
// A key-figure tile: a round badge of the glyph in the tile's colour, and a
// figure that shrinks to the tile's width rather than being cut.
//
//     auto *tile = new ui::StatCard(QStringLiteral("kpi0"), tr("Revenue"), this);
//     tile->setBadge(Glyph::trendingUp, ui::hueColor(ui::Hue::green));
//     tile->setFigureFits(true);
//
// Its labels are "<name>Label" and "<name>Figure", its badge "<name>Badge".

#include "shared/icons.h"
#include "shared/ui/roles.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace tandivo::ui {

class StatCard : public QFrame
{
    Q_OBJECT
public:
    StatCard(const QString &objectName, const QString &caption, QWidget *parent = nullptr,
             std::optional<Glyph> glyph = std::nullopt);

    void setFigure(const QString &figure);
    QString figure() const;
    void setCaption(const QString &caption);
    void setTone(std::optional<Tone> tone);
    // A round badge before the texts: the glyph in `colour` on a light tint of it.
    void setBadge(Glyph glyph, const QColor &colour);
    // The figure drawn smaller when the card is too narrow for it, never cut;
    // the caption on one line, cut with an ellipsis.
    void setFigureFits(bool fits);
    std::optional<Tone> tone() const { return m_tone; }

    QLabel *figureLabel() const { return m_figure; }

private:
    class QHBoxLayout *m_row;
    QWidget *m_badge = nullptr;
    QLabel *m_label;
    QLabel *m_figure;
    std::optional<Tone> m_tone;
};

} // namespace tandivo::ui
