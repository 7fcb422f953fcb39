#pragma once

// The thin rule between the parts of the restaurant's panels.

class QFrame;
class QWidget;

namespace tandivo::restaurant {

QFrame *divider(QWidget *parent);

} // namespace tandivo::restaurant
