#pragma once

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>

namespace tandivo::devices {

class Devices;

// The test page of the device settings, stamped with `now` (local time).
QString testReceiptText(const QDateTime &now);

// Prints one copy of the test page raw, whatever the profile's copies; true when
// the spooler took it. No receipt printer, or any failure, gives false.
QCoro::Task<bool> printTestReceipt(Devices &devices);
QCoro::Task<bool> printTestReceipt(Devices &devices, QDateTime now);

} // namespace tandivo::devices
