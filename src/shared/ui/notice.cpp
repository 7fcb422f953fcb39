#include "shared/ui/notice.h"

#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tandivo::ui {

QColor toneColor(Tone tone)
{
    switch (tone) {
    case Tone::info:
        return color(ColorRole::info);
    case Tone::success:
        return color(ColorRole::success);
    case Tone::warning:
        return color(ColorRole::warning);
    case Tone::error:
        return color(ColorRole::onErrorContainer);
    }
    return color(ColorRole::onSurface);
}

Notice::Notice(Tone tone, const QString &objectName, QWidget *parent)
    : QFrame(parent), m_tone(tone), m_row(new QHBoxLayout(this)),
      m_text(wrappedLabel(QString(), TextRole::body, this, objectName + QStringLiteral("Text")))
{
    setObjectName(objectName);
    ui::setTone(this, tone);
    m_row->setContentsMargins(12, 10, 12, 10);
    m_row->setSpacing(8);
    m_row->addWidget(m_text, 1);
}

void Notice::setText(const QString &text)
{
    m_text->setText(text);
}

QString Notice::text() const
{
    return m_text->text();
}

void Notice::setGlyph(Glyph glyph)
{
    delete m_glyph;
    m_glyph = icons::label(glyph, 20, toneColor(m_tone), this);
    m_row->insertWidget(0, m_glyph, 0, Qt::AlignTop);
}

void Notice::setTone(Tone tone)
{
    m_tone = tone;
    ui::setTone(this, tone);
}

} // namespace tandivo::ui
