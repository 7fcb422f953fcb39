/*
 * Paints the brand colours as round checkable buttons in a row and reports the one picked, with
 * "Default" reported as no colour. The choice itself belongs to the owner: a click goes out
 * through picked(), and setChosen() marks the swatches to match. The text of the colour is both
 * what is painted and what is compared.
 */
#include "features/hotel/setup/website/brand_swatches.h"

#include "services/hotel/site_designs.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace tandivo::hotel {

SwatchButton::SwatchButton(const QString &colour, const QString &objectName, QWidget *parent)
    : QAbstractButton(parent), m_colour(colour)
{
    setObjectName(objectName);
    setCheckable(true);
    // The swatches must not act as a radio group, since with "Default" none of them is checked.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(colour);
    setToolTip(colour);
    setFixedSize(sizeHint());
}

void SwatchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In the 34-pixel square the disc spans 3 to 31. The checked ring runs from 2 to 32 with a
    // 3-pixel pen, so it reaches 0.5 to 33.5 and is not clipped. A larger pen or offset needs a
    // larger sizeHint().
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(m_colour));
    p.drawEllipse(box);
    if (isChecked()) {
        p.setPen(QPen(ui::color(ui::ColorRole::onSurface), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(-1, -1, 1, 1));
        icons::paint(&p, box, Glyph::check, 18, ui::color(ui::ColorRole::onPrimary));
    }
    if (hasFocus()) {
        p.setPen(QPen(ui::color(ui::ColorRole::primary), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1-pixel dashed focus line wholly inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void SwatchButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the swatch and stops here, so no parent acts on it as well. Other keys, Space
    // included, keep the usual button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

BrandSwatches::BrandSwatches(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brandColours"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    int n = 0;
    for (const QString &colour : brandColours()) {
        auto *swatch = new SwatchButton(colour, QStringLiteral("brandColour%1").arg(++n), this);
        // A checkable button toggles itself before clicked is emitted, so the swatch's own mark
        // may differ from the real choice until setChosen() is called. The colour is copied into
        // the lambda because the loop variable ends with each round.
        connect(swatch, &QAbstractButton::clicked, this, [this, colour] { Q_EMIT picked(colour); });
        m_swatches << swatch;
        row->addWidget(swatch);
    }
    m_default = ui::button(ui::ButtonRole::text, QStringLiteral("defaultBrandColour"), tr("Default"), this);
    connect(m_default, &QPushButton::clicked, this, [this] { Q_EMIT picked(std::nullopt); });
    row->addSpacing(4);
    row->addWidget(m_default);
    row->addStretch(1);
}

void BrandSwatches::setChosen(const std::optional<QString> &colour)
{
    // Each swatch is set, so this also undoes what a click toggled; no colour clears them all. The
    // comparison is by text and minds case: "#AABBCC" does not mark a swatch of "#aabbcc".
    // setChecked() does not emit clicked, so picked() is not sent back.
    for (SwatchButton *s : m_swatches)
        s->setChecked(colour && s->colour() == *colour);
}

} // namespace tandivo::hotel
