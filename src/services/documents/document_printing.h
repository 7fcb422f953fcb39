#pragma once

#include <QCoro/QCoroTask>

#include <QByteArrayView>
#include <QString>

#include <functional>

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

// A page too long to hold whole (a report of tens of thousands of rows):
// `write` runs off the interface thread and hands over the page's UTF-8 in
// pieces, in order, each written to the file as it comes; the page's
// "</body>" lies whole within its last piece, where the print script goes.
// Then as printHtmlDocument. An exception `write` throws reaches the caller,
// and what was written of the page is removed.
using PagePieces = std::function<void(const std::function<void(QByteArrayView piece)> &piece)>;
QCoro::Task<> printHtmlPieces(devices::Devices &devices, PagePieces write, const QObject *owner = nullptr);

} // namespace tandivo::documents
