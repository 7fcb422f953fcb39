/*
 * Lays out a row with an optional glyph on the left and a column of texts, the title above the
 * message. Title and glyph labels exist only once set, so their pointers may be null. The glyph
 * takes its tint from the tone held when setGlyph() runs, so set the tone first.
 */
#include "shared/ui/notice.h"

#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    // Reached only by a value outside the cases above.
    return color(ColorRole::onSurface);
}

Notice::Notice(Tone tone, const QString &objectName, QWidget *parent)
    : QFrame(parent), m_tone(tone), m_row(new QHBoxLayout(this)), m_texts(new QVBoxLayout),
      m_text(wrappedLabel(QString(), TextRole::body, this, objectName + QStringLiteral("Text")))
{
    setObjectName(objectName);
    // The `ui::` is needed: inside the class, plain setTone would find the member.
    ui::setTone(this, tone);
    m_row->setContentsMargins(12, 10, 12, 10);
    m_row->setSpacing(8);
    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(2);
    m_texts->addWidget(m_text);
    m_row->addLayout(m_texts, 1);
}

void Notice::setTitle(const QString &title)
{
    if (title.isEmpty()) {
        // Deleting the label also takes it out of the layout; the null pointer then makes title()
        // return empty text and lets a later title build a new label.
        delete m_title;
        m_title = nullptr;
        return;
    }
    if (!m_title) {
        m_title = wrappedLabel(QString(), TextRole::body, this, objectName() + QStringLiteral("Title"));
        setEmphasis(m_title, true);
        m_texts->insertWidget(0, m_title);
    }
    m_title->setText(title);
}

QString Notice::title() const
{
    return m_title ? m_title->text() : QString();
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
    // Null on the first call, which delete accepts; later calls replace the old glyph instead of
    // adding a second.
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
