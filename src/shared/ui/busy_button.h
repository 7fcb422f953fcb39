#pragma once

// A button whose label gives way to a small spinner while its work runs;
// disabled meanwhile, so a second press cannot start the work twice.
//
//     m_save = new ui::BusyButton(QStringLiteral("save"), tr("Save"), this);
//     m_save->setBusy(true);    // ... co_await the work ...
//     m_save->setBusy(false);
//     m_save->setBusyLabel(tr("Saving..."));   // the spinner at the left and this text while busy
//
// A Form (form.h) drives the busy state of its Save button itself.

#include "shared/ui/roles.h"

#include <QPushButton>

namespace tandivo {
class Spinner;
}

namespace tandivo::ui {

class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    // The spinner is in the primary colour: a busy button is disabled, and
    // the disabled look of every role is pale.
    BusyButton(const QString &objectName, const QString &label, QWidget *parent = nullptr,
               ButtonRole role = ButtonRole::filled);

    // The text shown when not busy, as it reads ("&" is no shortcut marker).
    void setLabel(const QString &label);
    const QString &label() const { return m_label; }
    void setBusyLabel(const QString &label);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QString shown() const;

    Spinner *m_spinner;
    QString m_label;
    QString m_busyLabel;
    bool m_busy = false;
};

} // namespace tandivo::ui
