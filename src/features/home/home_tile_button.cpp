/*
 * Draws a module tile as a push button whose glyph and wrapped title are child labels in a layout.
 * The labels let the mouse through, so a press on them reaches the button below. The button's own
 * text stays empty, which is why title() reads the label.
 */
#include "features/home/home_tile_button.h"

#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::home {

HomeTileButton::HomeTileButton(const HomeTile &tile, QWidget *parent)
    : QPushButton(parent),
      m_title(ui::wrappedLabel(tile.title, ui::TextRole::body, this, QStringLiteral("homeTileTitle")))
{
    setObjectName(QStringLiteral("homeTile"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // Together with the equal stretch at the end, this keeps glyph and title centred as one block,
    // however tall the tile is.
    layout->addStretch(1);
    QLabel *glyph = icons::label(tile.glyph, 40, ui::color(ui::ColorRole::primary), this);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(glyph, 0, Qt::AlignHCenter);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title);
    layout->addStretch(1);
}

void HomeTileButton::keyPressEvent(QKeyEvent *event)
{
    // A focused tile opens with Enter as with Space: the cashier's key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QString HomeTileButton::title() const
{
    return m_title->text();
}

} // namespace tandivo::home
