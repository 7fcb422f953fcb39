#pragma once

// The keys that save a form page: Ctrl+S anywhere in it, and Enter that no
// field of it took for itself (a picker's Enter picks its match, a button's
// Enter stays the button's).
//
//     ui::saveOnKeys(this, [this] { startDetached(save()); });

#include <functional>

class QWidget;

namespace tandivo::ui {

// Lives as long as `page`.
void saveOnKeys(QWidget *page, std::function<void()> save);

} // namespace tandivo::ui
