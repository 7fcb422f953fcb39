#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include "core/user_error.h"

namespace tandivo::devices {
class Devices;
}

namespace tandivo::documents {

// Printing failed: nothing was printed. Its text is shown after "Print failed: ".
class PrintError : public UserError
{
public:
    using UserError::UserError;
};

// Prints a receipt text raw on the receipt printer, in the profile's number of
// copies (1 to 5). When no copy could be printed raw (no printer, a character
// the printer cannot hold, every copy refused) the receipt is written as
// "pos_receipt.html" in the private print folder and opened in the browser,
// which prints it. Throws PrintError when that page cannot be written or opened.
// The raw copies together wait at most one print limit for the print service,
// and the interface goes on meanwhile.
QCoro::Task<> printReceiptText(devices::Devices &devices, QString text);

// Whether receipts can go raw to a receipt printer; never throws.
QCoro::Task<bool> rawReceiptSupported(devices::Devices &devices);

// The browser page printed when the raw printer cannot print the receipt: the
// text, escaped, in one preformatted block, with a script that opens the print
// dialog once loaded.
QString fallbackPage(const QString &text);

} // namespace tandivo::documents
