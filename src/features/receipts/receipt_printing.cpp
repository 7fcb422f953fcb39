/*
 * Prints a receipt's text, either as raw bytes to the receipt printer or, when that does not work,
 * through a web page that prints itself. printReceiptText tries printRaw first; on false it writes
 * the page to a file and asks the platform to open it. Failures of the raw way are swallowed
 * because the page still follows, while failures of the page are thrown as PrintError.
 */
#include "features/receipts/receipt_printing.h"

#include "features/hardware/escpos.h"
#include "features/hardware/printer_choice.h"
#include "features/hardware/raw_job.h"
#include "features/receipts/html_escape.h"
#include "platform/app_paths.h"
#include "platform/url_launcher.h"
#include "services/devices/hardware_profile_store.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace tandivo::receipts {

namespace {

// True when at least one copy went to the receipt printer.
bool printRaw(const QString &text)
{
    // An exception from the printer lookup, the job or the sending counts as not printed, so
    // printReceiptText goes on to the page.
    try {
        const std::optional<QString> printer = hardware::resolveReceiptPrinter();
        if (!printer)
            return false;
        const std::optional<QByteArray> job = hardware::receiptJob(text);
        if (!job)
            return false;
        const std::optional<hardware::HardwareProfile> &profile = hardware::HardwareProfileStore::current();
        // Without a profile one copy is made; a stored 0 becomes 1 and a stored 9 becomes 5.
        const int copies = std::clamp(profile ? profile->receiptCopies : 1, 1, 5);
        bool printed = false;
        // A refused copy does not stop the ones after it.
        for (int i = 0; i < copies; ++i)
            printed = hardware::printRawBytes(*printer, *job) || printed;
        return printed;
    } catch (...) {
        return false;
    }
}

QString writeFallbackPage(const QString &text)
{
    // The name is fixed, so each fallback replaces the page of the one before.
    const QString path = platform::privateTempDir() + QStringLiteral("/pos_receipt.html");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PrintError("Could not write the receipt page: " + file.errorString().toStdString());
    // The result of the write is not looked at here, because QSaveFile remembers a write error and
    // then fails the commit. Until the commit the old page stays whole.
    file.write(fallbackPage(text).toUtf8());
    if (!file.commit())
        throw PrintError("Could not write the receipt page: " + file.errorString().toStdString());
    // Comes after the commit, which is what puts the new file at this path.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

QCoro::Task<> printReceiptText(QString text)
{
    if (printRaw(text))
        co_return;
    const QString path = writeFallbackPage(text);
    if (!platform::UrlLauncher::current().open(QUrl::fromLocalFile(path),
                                               platform::UrlLauncher::Mode::Default))
        throw PrintError("Could not open the receipt for printing.");
}

// Tells only whether a printer can be resolved; nothing is sent, so a later print can still end on
// the page.
bool rawReceiptSupported()
{
    try {
        return hardware::resolveReceiptPrinter().has_value();
    } catch (...) {
        return false;
    }
}

// The text goes inside a pre element, which keeps the receipt's line breaks and column spaces
// while long lines wrap. It must be escaped, or a "<" in an item name would be read as a tag. The
// script opens the print dialog once the page has loaded.
QString fallbackPage(const QString &text)
{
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

} // namespace tandivo::receipts
