/*
 * Shows a caption over a figure in a card, with an optional glyph or round badge before them. Both
 * texts are FittingLabels, which paint themselves smaller or with an ellipsis once setFigureFits()
 * asks for it and the text is wider than its box. The tone is passed to the style sheet as a
 * property of the figure.
 */
#include "shared/ui/stat_card.h"

#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tandivo::ui {

namespace {

// A label whose text, when asked, is drawn smaller to fit its width, or
// cut with an ellipsis.
class FittingLabel : public QLabel
{
public:
    enum class Fit { none, shrink, elide };
    using QLabel::QLabel;

    // Word wrap goes off in every mode, none included, since fitting works on a single line; a
    // caller that wants wrapping has to turn it on again afterwards.
    void setFit(Fit fit)
    {
        m_fits = fit != Fit::none;
        m_elides = fit == Fit::elide;
        setWordWrap(false);
        updateGeometry();
        update();
    }

    QSize minimumSizeHint() const override
    {
        const QSize hint = QLabel::minimumSizeHint();
        // An unwrapped QLabel asks for at least the width of its text, so a layout would not make
        // it narrower and paintEvent() would have nothing to fit. Capping the minimum at 24 pixels
        // lets the card shrink; a shorter text keeps its own smaller width.
        return m_fits ? QSize(std::min(hint.width(), 24), hint.height()) : hint;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect box = contentsRect();
        QFont f = font();
        const int wide = QFontMetrics(f).horizontalAdvance(text());
        // QLabel does the painting unless fitting is on and the text is too wide. An empty box
        // goes this way too, which keeps the scale below from being zero or negative.
        if (!m_fits || wide <= box.width() || box.width() <= 0) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        if (m_elides) {
            p.setFont(f);
            p.drawText(box, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                       QFontMetrics(f).elidedText(text(), Qt::ElideRight, box.width()));
            return;
        }
        const double scale = double(box.width()) / double(wide);
        // pixelSize() is -1 for a font set in points, so each unit is scaled on its own. A 20
        // pixel font with 125 pixels of text in a 100 pixel box gets scale 0.8 and is drawn at 16;
        // sizes stop at 8 pixels or 6 points.
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(8, int(std::floor(f.pixelSize() * scale))));
        else
            f.setPointSizeF(std::max(6.0, f.pointSizeF() * scale));
        p.setFont(f);
        p.drawText(box, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, text());
    }

private:
    bool m_fits = false;
    bool m_elides = false;
};

// A circle of the colour's light tint with the glyph in the colour.
class RoundBadge : public QWidget
{
public:
    RoundBadge(Glyph glyph, QColor colour, QWidget *parent) : QWidget(parent), m_glyph(glyph), m_colour(colour)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_colour;
        tint.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(rect());
        icons::paint(&p, rect(), m_glyph, 22, m_colour);
    }

private:
    Glyph m_glyph;
    QColor m_colour;
};

} // namespace

StatCard::StatCard(const QString &objectName, const QString &caption, QWidget *parent,
                   std::optional<Glyph> glyph)
    : QFrame(parent),
      m_label(new FittingLabel(caption, this)),
      m_figure(new FittingLabel(this))
{
    m_label->setObjectName(objectName + QStringLiteral("Label"));
    // Plain text keeps QLabel from reading markup in a caption or figure, and matches the
    // hand-drawn modes, which draw the characters as they are.
    m_label->setTextFormat(Qt::PlainText);
    m_figure->setTextFormat(Qt::PlainText);
    setTextRole(m_label, TextRole::helper);
    m_label->setWordWrap(true);
    m_figure->setObjectName(objectName + QStringLiteral("Figure"));
    setTextRole(m_figure, TextRole::figure);
    setObjectName(objectName);
    setSurfaceRole(this, SurfaceRole::card);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 12, 16, 12);
    m_row->setSpacing(12);
    if (glyph)
        m_row->addWidget(icons::label(*glyph, 28, color(ColorRole::primary), this), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(m_label);
    column->addWidget(m_figure);
    m_row->addLayout(column, 1);
}

void StatCard::setBadge(Glyph glyph, const QColor &colour)
{
    // A second call replaces the first badge; deleting the initial null does nothing.
    delete m_badge;
    m_badge = new RoundBadge(glyph, colour, this);
    m_badge->setObjectName(objectName() + QStringLiteral("Badge"));
    m_row->insertWidget(0, m_badge, 0, Qt::AlignVCenter);
}

void StatCard::setFigureFits(bool fits)
{
    // The casts hold because the constructor makes both labels as FittingLabel, a type the header
    // cannot name.
    static_cast<FittingLabel *>(m_figure)->setFit(fits ? FittingLabel::Fit::shrink : FittingLabel::Fit::none);
    static_cast<FittingLabel *>(m_label)->setFit(fits ? FittingLabel::Fit::elide : FittingLabel::Fit::none);
    if (!fits)
        m_label->setWordWrap(true);
}

void StatCard::setFigure(const QString &figure)
{
    m_figure->setText(figure);
}

QString StatCard::figure() const
{
    return m_figure->text();
}

void StatCard::setCaption(const QString &text)
{
    m_label->setText(text);
}

void StatCard::setTone(std::optional<Tone> tone)
{
    m_tone = tone;
    m_figure->setProperty("figureTone", tone ? roleName(*tone) : QString());
    // Qt matches property selectors when a widget is polished, so the new tone shows only after
    // this.
    repolish(m_figure);
}

} // namespace tandivo::ui
