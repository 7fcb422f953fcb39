/*
 * Gets a receipt text onto paper by one of two routes. The raw route turns the text into printer
 * bytes, then finds the printer and sends the copies within one spooling job, and reports only
 * whether something was printed. If nothing was, the text is wrapped into a page, written to a
 * file and opened in the browser; a failure on that route reaches the caller as a PrintError.
 */
#include "services/documents/receipt_printing.h"

#include "platform/app_paths.h"
#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/devices/escpos.h"
#include "services/devices/printer_choice.h"
#include "services/devices/raw_job.h"
#include "services/documents/html_escape.h"

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace tandivo::documents {

namespace {

// True when at least one copy went to the receipt printer.
QCoro::Task<bool> printRaw(devices::Devices &devices, QString text)
{
    // Whatever is thrown in here becomes false, so trouble on the raw route leads to the browser
    // page and not to an error.
    try {
        const std::optional<QByteArray> job = devices::receiptJob(text);
        if (!job)
            co_return false;
        // The job is given its own copies of the profile and the bytes, so it does not lean on
        // this function's variables.
        const devices::HardwareProfile profile = devices.profile();
        // One job for every copy: they share one deadline, so a print service
        // that does not answer costs one limit, not one per copy.
        QCoro::Task<bool> raw = devices.print<bool>([profile, bytes = *job](devices::Spooling &s) {
            const std::optional<QString> printer = devices::resolveReceiptPrinter(s, profile);
            if (!printer)
                return false;
            // A profile asking for 0 copies still prints one, and one asking for 9 prints five.
            const int copies = std::clamp(profile.receiptCopies, 1, 5);
            // Once true it stays true. The print call has to stand to the left of ||, or the first
            // success would skip the copies after it.
            bool printed = false;
            // A refused copy does not stop the ones after it.
            for (int i = 0; i < copies; ++i)
                printed = devices::printRawBytes(s, *printer, bytes) || printed;
            return printed;
        });
        co_return co_await std::move(raw);
    } catch (...) {
        co_return false;
    }
}

QString writeFallbackPage(const QString &text)
{
    const QString path = platform::privateTempDir() + QStringLiteral("/pos_receipt.html");
    // QSaveFile replaces the target only on commit, so the browser does not meet a half-written
    // page. A failed write makes commit fail too, which is why the result of write() is not looked
    // at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PrintError(QObject::tr("Could not write the receipt page: %1").arg(file.errorString()));
    file.write(fallbackPage(text).toUtf8());
    if (!file.commit())
        throw PrintError(QObject::tr("Could not write the receipt page: %1").arg(file.errorString()));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

QCoro::Task<> printReceiptText(devices::Devices &devices, QString text)
{
    // One raw copy is enough to finish: if one of three got through, the browser is not opened for
    // the rest.
    if (co_await printRaw(devices, text))
        co_return;
    const QString path = writeFallbackPage(text);
    // The opener's start is not yet the browser's: a browser that cannot start is said.
    QCoro::Task<bool> opened =
        devices.urlLauncher().openWatched(QUrl::fromLocalFile(path), platform::UrlLauncher::Mode::Default);
    if (!co_await std::move(opened))
        throw PrintError(QObject::tr("Could not open the receipt for printing."));
}

QCoro::Task<bool> rawReceiptSupported(devices::Devices &devices)
{
    try {
        // Only asks whether a printer can be chosen. The text plays no part, so a given receipt
        // may still take the browser route.
        const std::optional<QString> printer = co_await devices::resolveReceiptPrinter(devices);
        co_return printer.has_value();
    } catch (...) {
        co_return false;
    }
}

QString fallbackPage(const QString &text)
{
    // pre-wrap keeps the runs of spaces that align the columns, yet lets a line too wide for the
    // paper break.
    return QStringLiteral(
               "<!doctype html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Receipt</title>\n"
               "<style>\n"
               "body { margin: 0; }\n"
               "@page { margin: 6mm; }\n"
               "pre { font-family: \"Courier New\", monospace; font-size: 12px; line-height: 1.3;"
               " white-space: pre-wrap; overflow-wrap: break-word; word-wrap: break-word; margin: 0; }\n"
               "</style>\n</head>\n<body>\n<pre>") +
           escapeHtmlStrict(text) +
           QStringLiteral(
               "</pre>\n"
               "<script>window.onload = function () { window.focus(); window.print(); };</script>\n"
               "</body>\n</html>\n");
}

} // namespace tandivo::documents
