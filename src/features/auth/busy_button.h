#pragma once

// The filled main button of the sign-in forms: its label, or a small spinner
// in place of it while a request runs (disabled meanwhile).

#include <QPushButton>

namespace tandivo {

class Spinner;

class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    BusyButton(const QString &objectName, const QString &label, QWidget *parent = nullptr);

    // The text shown when not busy, as it reads ("&" is no shortcut marker).
    void setLabel(const QString &label);
    const QString &label() const { return m_label; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QString shown() const;

    Spinner *m_spinner;
    QString m_label;
    bool m_busy = false;
};

} // namespace tandivo
