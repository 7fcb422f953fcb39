#pragma once

// The frame every payment dialog shares: a titled column with a row of
// actions at the bottom, right-aligned.

#include <QString>

class QDialog;
class QHBoxLayout;
class QVBoxLayout;

namespace tandivo::payments {

struct DialogParts
{
    QVBoxLayout *column; // the content, under the title
    QHBoxLayout *actions;
};

// Lays out `dialog` (which must have no layout yet) with its title.
DialogParts layoutDialog(QDialog *dialog, const QString &title);

} // namespace tandivo::payments
