#pragma once

// The cash book is the owner's: its screens check that themselves and show
// a "Not permitted" panel to anyone else, whatever page opened them.

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::cash {

bool signedInAsOwner(AppScope &scope);

// The panel shown in place of a cash screen's body to someone not the owner.
QWidget *notPermittedPanel(QWidget *parent);

} // namespace tandivo::cash
