#include "features/home/home_tile_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::home {

HomeTileButton::HomeTileButton(const HomeTile &tile, QWidget *parent)
    : QPushButton(parent), m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("homeTile"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addStretch(1);
    QLabel *glyph = icons::label(tile.glyph, 40, QColor(0x71, 0x4B, 0x67), this);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(glyph, 0, Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("homeTileTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(tile.title);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title);
    layout->addStretch(1);
}

QString HomeTileButton::title() const
{
    return m_title->text();
}

} // namespace tandivo::home
