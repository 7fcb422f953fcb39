#pragma once

// The cash book is the owner's: its screens check that themselves through
// the kit's role gate and show "Not permitted" to anyone else, whatever page
// opened them.

class QStackedWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::cash {

// True when the owner is signed in and the screen can open (`openable`);
// otherwise shows the "Not permitted" panel in `pages` and returns false.
bool admitOwner(AppScope &scope, QStackedWidget *pages, bool openable = true);

} // namespace tandivo::cash
