#pragma once

// "Enter serial numbers": one field per unit of each serial-tracked line and
// the line's warranty. "Confirm" is enabled once every field holds a serial;
// a serial typed twice (in any line, in any letter case) is refused with a
// snack bar and the dialog stays. Cancel abandons the sale.

#include "features/pos/serial_entry.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"
#include <QList>

#include <optional>

class QLineEdit;
class QPushButton;

namespace tandivo::pos {

class SerialCaptureDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    SerialCaptureDialog(QList<SerialRequest> requests, QWidget *parent = nullptr);

    bool allFilled() const;
    std::optional<QString> duplicate() const;
    // Set once "Confirm" answered.
    const std::optional<QList<SerialResult>> &answer() const { return m_answer; }

    QLineEdit *serialField(int request, int unit) const { return m_serials.at(request).at(unit); }
    QLineEdit *warrantyField(int request) const { return m_warranty.at(request); }
    void submit();

private:
    QList<QStringList> typed() const;
    void redraw();

    QList<SerialRequest> m_requests;
    QList<QList<QLineEdit *>> m_serials;
    QList<QLineEdit *> m_warranty;
    QPushButton *m_confirm;
    std::optional<QList<SerialResult>> m_answer;
};

// Opens the dialog over the till and waits: the serials per request, or none
// when it was cancelled or went away.
QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QWidget *till, QList<SerialRequest> requests);

} // namespace tandivo::pos
