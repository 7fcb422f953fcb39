#pragma once

// Escape pressed while a pop-up is open (a drop-down's list, a menu, a
// completer) closes that pop-up and nothing else: a page's or a dialog's
// Escape (which leaves it, with what was typed) does not see it. Installed
// once for the whole application by applyTheme().
//
//     ui::keepEscapeInPopups(app);

class QApplication;

namespace tandivo::ui {

void keepEscapeInPopups(QApplication &app);

} // namespace tandivo::ui
