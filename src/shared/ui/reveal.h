#pragma once

// Scrolls every scroll area around `widget` so that it shows, as a field
// given the focus by code (a failed save's first error) is not scrolled to
// by Qt itself.
//
//     first->setFocus();
//     ui::reveal(first);

class QWidget;

namespace tandivo::ui {

void reveal(QWidget *widget);

} // namespace tandivo::ui
