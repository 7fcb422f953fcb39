#pragma once

// "Enter serial numbers": a table of every unit of each serial-tracked line
// (its item, "Serial 2 of 3", the serial) and each line's warranty below.
// The table makes no widget per unit, so 1,000 units open at once; typing or
// a scan on a row opens its cell, Enter takes it and moves to the next unit.
// "Confirm" is enabled once every unit holds a serial; a serial typed twice
// (in any line, in any letter case) is refused with a snack bar and the
// dialog stays. Cancel abandons the sale.

#include "features/pos/checkout/serial_entry.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"
#include <QList>

#include <optional>

class QLineEdit;
class QPushButton;

namespace tandivo::ui {
class LineTable;
template <typename R> class LineModel;
} // namespace tandivo::ui

namespace tandivo::pos {

// One unit's row of the table.
struct SerialUnit
{
    int request = 0;
    QString item;    // the line's display name
    QString caption; // "Serial 2 of 3", or "Serial number" for a single unit
    QString serial;  // as typed
};

class SerialCaptureDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    SerialCaptureDialog(QList<SerialRequest> requests, QWidget *parent = nullptr);

    bool allFilled() const;
    std::optional<QString> duplicate() const;
    // Set once "Confirm" answered.
    const std::optional<QList<SerialResult>> &answer() const { return m_answer; }

    ui::LineTable *table() const { return m_table; }
    // The table's row of a unit.
    int rowOf(int request, int unit) const { return m_firstRow.at(request) + unit; }
    const SerialUnit &unit(int request, int unit) const;
    // Types a serial into a unit's cell.
    void setSerial(int request, int unit, const QString &serial);
    QLineEdit *warrantyField(int request) const { return m_warranty.at(request); }
    void submit();

    // The serial column of the table.
    static constexpr int serialColumn = 2;

private:
    QList<QStringList> typed() const;
    void redraw();

    QList<SerialRequest> m_requests;
    QList<int> m_firstRow;
    ui::LineModel<SerialUnit> *m_model;
    ui::LineTable *m_table;
    QList<QLineEdit *> m_warranty;
    QPushButton *m_confirm;
    std::optional<QList<SerialResult>> m_answer;
};

// Opens the dialog over the till and waits: the serials per request, or none
// when it was cancelled or went away.
QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QWidget *till, QList<SerialRequest> requests);

} // namespace tandivo::pos
