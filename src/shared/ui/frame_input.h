#pragma once

// What the dialog and sheet frames read of the fields they hold: the field
// that takes the focus when they open, and a number the user typed (an
// amount, a quantity) that Escape or a close button would throw away.
//
//     ui::focusFirstField(body);                       // on opening
//     if (ui::holdsTypedNumber(body))                  // on Escape
//         discard = co_await ui::confirm(this, ui::discardQuestion());

#include "shared/ui/confirm_dialog.h"

class QWidget;

namespace tandivo::ui {

// The first field of `root` in the Tab order that can take the focus now:
// an input, a list, a check box; never a button or a bare scroll area.
QWidget *firstField(const QWidget *root);
// Gives the first field the focus, unless a field of `root` already holds it
// (or was given it before `root` showed); false when `root` has no field.
bool focusFirstField(QWidget *root);

// A number field of `root` (a MoneyField or QuantityField, or a line edit
// for numbers) holds text the user typed since it was last set.
bool holdsTypedNumber(const QWidget *root);
// "Discard what you typed?", asked before closing throws a typed number away.
Question discardQuestion();

} // namespace tandivo::ui
