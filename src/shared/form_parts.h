#pragma once

// Small building blocks of the shared sheets and dialogs.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tandivo {

class Spinner;

// A label that shows `text` as plain text, never as rich text.
QLabel *plainLabel(const QString &objectName, const QString &text, const QString &styleSheet,
                   QWidget *parent);
// A plainLabel that wraps its lines.
QLabel *wrappedLabel(const QString &objectName, const QString &text, const QString &styleSheet,
                     QWidget *parent);

// Typed text read as a decimal number after trimming; 0 when it does not read.
double decimalOrZero(const QString &typed);

// A filled (primary) button.
QPushButton *filledButton(const QString &objectName, const QString &text, QWidget *parent);

// A small white progress circle at the left inside the button, hidden until shown.
Spinner *addBusySpinner(QPushButton *button);

// The grey bar at the top of a bottom sheet.
QWidget *dragHandle(QWidget *parent);

} // namespace tandivo
