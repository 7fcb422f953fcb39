#pragma once

// The thin horizontal rule between the parts of the till's panels and dialogs.

class QFrame;
class QWidget;

namespace tandivo::pos {

QFrame *divider(QWidget *parent);

} // namespace tandivo::pos
