#pragma once

#include <QCoro/QCoroTask>

#include <QString>

class QObject;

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
//
// With an `owner` (the screen that asked), a page whose owner has gone by the
// time it is written is removed again and nothing opens: a long page takes a
// while to write, and a screen closed meanwhile prints nothing.
QCoro::Task<> printHtmlDocument(devices::Devices &devices, QString html, const QObject *owner = nullptr);

} // namespace tandivo::documents
