#pragma once

// The delivery note's preview: its text in a monospaced font, with "Print"
// and "Close". It stays open after printing, so the same note (the same
// number) can be printed again.

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

namespace tandivo::devices {
class Devices;
}

namespace tandivo::ui {
class BusyButton;
}

namespace tandivo::pos {

class DeliveryNoteDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `devices` must outlive the dialog.
    DeliveryNoteDialog(QWidget *parent, devices::Devices &devices, QString text);

    const QString &text() const { return m_text; }

private:
    QCoro::Task<> print();

    devices::Devices &m_devices;
    QString m_text;
    ui::BusyButton *m_print;
};

// Shows the note; completes when the dialog closes (or its parent goes).
QCoro::Task<> showDeliveryNote(QWidget *parent, devices::Devices &devices, QString text);

} // namespace tandivo::pos
