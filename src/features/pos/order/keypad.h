#pragma once

// The keypad under the order panel: three mode buttons ("Qty", "% Disc",
// "Price") and twelve keys (1-9, ".", 0 and back). The mode buttons are
// always enabled; the keys only while a line is selected. It only reports
// presses: the till keeps the mode and the typed buffer.

#include "features/pos/order/keypad_input.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace tandivo::pos {

class Keypad : public QWidget
{
    Q_OBJECT
public:
    explicit Keypad(QWidget *parent = nullptr);

    void setMode(KeypadMode mode);
    void setLineSelected(bool selected);

    // The key's button: "0" to "9", "." or "back".
    QPushButton *key(const QString &key) const;
    QPushButton *modeButton(KeypadMode mode) const;

Q_SIGNALS:
    void modeChosen(tandivo::pos::KeypadMode mode);
    void keyPressed(const QString &key);

private:
    QList<QPushButton *> m_modes; // in KeypadMode order
    QList<QPushButton *> m_keys;
};

} // namespace tandivo::pos
