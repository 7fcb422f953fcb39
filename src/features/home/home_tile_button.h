#pragma once

#include "shared/navigation/home_tile.h"

#include <QPushButton>

class QLabel;

namespace tandivo::home {

// A home tile: a card with the module's glyph (40) and, 8 below, its title as
// plain text ("&" stays "&"). A click anywhere on it counts, and so do
// Space and Enter while it has the focus.
class HomeTileButton : public QPushButton
{
    Q_OBJECT
public:
    explicit HomeTileButton(const HomeTile &tile, QWidget *parent = nullptr);

    QString title() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_title;
};

} // namespace tandivo::home
