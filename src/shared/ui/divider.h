#pragma once

// The thin horizontal rule between the parts of a panel or dialog, in the
// theme's outline colour (QFrame#divider in the style sheet).
//
//     column->addWidget(ui::divider(this));

class QFrame;
class QWidget;

namespace tandivo::ui {

QFrame *divider(QWidget *parent = nullptr);

} // namespace tandivo::ui
