#pragma once

// A tinted box with a message in it: information, success, a warning or an
// error that belongs to the page rather than to one field.
//
//     auto *ready = new ui::Notice(ui::Tone::success, QStringLiteral("readyBox"), this);
//     ready->setText(tr("12 rows ready to import."));
//     ready->setGlyph(Glyph::check);
//     ready->setTitle(tr("Ready"));   // a bold line above the text

#include "shared/icons.h"
#include "shared/ui/roles.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tandivo::ui {

class Notice : public QFrame
{
    Q_OBJECT
public:
    Notice(Tone tone, const QString &objectName, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setGlyph(Glyph glyph);
    // A bold line above the text; empty removes it.
    void setTitle(const QString &title);
    QString title() const;
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    // The text label, for tests and for layouts that add to it.
    QLabel *textLabel() const { return m_text; }

private:
    Tone m_tone;
    QHBoxLayout *m_row;
    QVBoxLayout *m_texts;
    QLabel *m_glyph = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text;
};

// The colour of text and glyphs in a notice of the tone.
QColor toneColor(Tone tone);

} // namespace tandivo::ui
