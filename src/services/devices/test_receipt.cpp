/*
 * Composes a plain-text test page and prints it raw on the receipt printer. The text becomes a job
 * before the devices are asked for anything; the work handed to them then picks the printer and
 * prints, and its answer returns through the awaited task.
 */
#include "services/devices/test_receipt.h"

#include "core/clock.h"
#include "services/devices/devices.h"
#include "services/devices/escpos.h"
#include "services/devices/printer_choice.h"
#include "services/devices/raw_job.h"

#include <QStringList>

namespace tandivo::devices {

QString testReceiptText(const QDateTime &now)
{
    // Converted first, so the parts read below are local whatever zone `now` carries; single
    // digits are padded, as in "2026-03-05 09:05:07".
    const QDateTime t = now.toLocalTime();
    const QDate d = t.date();
    const QTime c = t.time();
    const QString stamp = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                                            c.hour(), c.minute(), c.second());
    const QStringList lines = {
        QString(),
        QStringLiteral("      *** TEST PRINT ***"),
        QString(),
        QStringLiteral("If you can read this, the till"),
        QStringLiteral("can print receipts silently."),
        QString(),
        QStringLiteral("Width check (should not wrap):"),
        QStringLiteral("....|....1....|....2....|....3....|....4"),
        QString(),
        QStringLiteral("Characters: GHS 1,234.56 @ 15%"),
        QString(),
        stamp,
        QString(),
    };
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

QCoro::Task<bool> printTestReceipt(Devices &devices)
{
    return printTestReceipt(devices, Clock::system().now());
}

QCoro::Task<bool> printTestReceipt(Devices &devices, QDateTime now)
{
    // The await lies inside the try too, so an exception from the printing work also ends as
    // false.
    try {
        const std::optional<QByteArray> job = receiptJob(testReceiptText(now));
        if (!job)
            co_return false;
        const HardwareProfile profile = devices.profile();
        // Profile and bytes are captured by value, so the work refers to no local of this
        // coroutine.
        QCoro::Task<bool> printed = devices.print<bool>([profile, bytes = *job](Spooling &s) {
            const std::optional<QString> printer = resolveReceiptPrinter(s, profile);
            return printer && printRawBytes(s, *printer, bytes);
        });
        co_return co_await std::move(printed);
    } catch (...) {
        co_return false;
    }
}

} // namespace tandivo::devices
