#pragma once

#include <QCoro/QCoroTask>

#include <QString>

namespace tandivo::devices {
class Devices;
}

namespace tandivo::documents {

// The page with a script that opens the browser's print dialog 200 ms after
// loading and closes the page 300 ms after printing: put before the first
// "</body>", or at the end when there is none.
QString withPrintScript(const QString &html);

// Writes the page, with the print script, as "pos_doc_<milliseconds>.html" in
// the private print folder (the folder 0700, the file 0600, never replacing
// another page) and opens it in the browser. Pages there older than a day
// are removed first. Throws PrintError when no browser opens it, naming the
// page it wrote so that the user can open it by hand ("No browser opened the
// page to print. It is saved as /home/ama/.../pos_doc_1.html: open it in a
// browser to print it."), and the file system's own text when the page
// cannot be written. Shown after "Print failed: ".
QCoro::Task<> printHtmlDocument(devices::Devices &devices, QString html);

} // namespace tandivo::documents
