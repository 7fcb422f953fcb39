#include "services/documents/document_printing.h"

#include "core/clock.h"
#include "core/off_thread.h"
#include "platform/app_paths.h"
#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/documents/receipt_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace tandivo::documents {

namespace {

constexpr char kPrintScript[] =
    "<script>window.onload=function(){window.focus();setTimeout(function(){window.print();},200);};"
    "window.onafterprint=function(){setTimeout(function(){window.close();},300);};</script>";

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

void removeOldPages(const QDir &dir, const QDateTime &now)
{
    const QDateTime cutoff = now.addMSecs(-kDayMs);
    const QFileInfoList pages =
        dir.entryInfoList({QStringLiteral("pos_doc_*.html")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &page : pages) {
        if (page.lastModified() < cutoff)
            QFile::remove(page.absoluteFilePath());
    }
}

// A new file named by the time; a page written in the same millisecond as
// another (still to be read by the browser) takes the next free number.
// Each piece of the page is written as it comes; the last one held back
// until the next comes, so that the print script goes into the last.
QString writePage(const QDir &dir, qint64 ms, const PagePieces &write)
{
    for (int attempt = 0;; ++attempt) {
        QFile file(dir.filePath(QStringLiteral("pos_doc_%1.html").arg(ms + attempt)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            if (file.exists() && attempt < 1000)
                continue;
            throw PrintError(file.errorString());
        }
        const auto put = [&file](QByteArrayView bytes) {
            if (file.write(bytes.data(), bytes.size()) != bytes.size())
                throw PrintError(file.errorString());
        };
        try {
            QByteArray last;
            write([&](QByteArrayView piece) {
                put(last);
                last = piece.toByteArray();
            });
            const qsizetype end = last.indexOf("</body>");
            last.insert(end < 0 ? last.size() : end, kPrintScript);
            put(last);
            if (!file.flush())
                throw PrintError(file.errorString());
        } catch (...) {
            file.remove();
            throw;
        }
        return file.fileName();
    }
}

} // namespace

QString withPrintScript(const QString &html)
{
    QString out = html;
    const qsizetype end = out.indexOf(QLatin1String("</body>"));
    if (end < 0)
        out.append(QLatin1String(kPrintScript));
    else
        out.insert(end, QLatin1String(kPrintScript));
    return out;
}

QCoro::Task<> printHtmlDocument(devices::Devices &devices, QString html, const QObject *owner)
{
    PagePieces whole = [html = std::move(html)](const std::function<void(QByteArrayView)> &piece) {
        piece(html.toUtf8());
    };
    co_await printHtmlPieces(devices, std::move(whole), owner);
}

QCoro::Task<> printHtmlPieces(devices::Devices &devices, PagePieces write, const QObject *owner)
{
    const QPointer<const QObject> ownerAlive(owner);
    const QDateTime now = Clock::system().now();
    const QDir dir(platform::privateTempDir());
    // A long page (a report of tens of thousands of rows) takes seconds to
    // turn into bytes and write: not on the interface thread.
    auto writing = [dir, now, write = std::move(write)] {
        removeOldPages(dir, now);
        return writePage(dir, now.toMSecsSinceEpoch(), write);
    };
    QCoro::Task<QString> written = runOffThread(std::move(writing));
    const QString path = co_await std::move(written);
    if (owner && !ownerAlive) {
        QFile::remove(path);
        co_return;
    }
    // The opener's start is not yet the browser's: a browser that cannot start is said.
    QCoro::Task<bool> opened =
        devices.urlLauncher().openWatched(QUrl::fromLocalFile(path), platform::UrlLauncher::Mode::Default);
    if (!co_await std::move(opened))
        throw PrintError(
            QObject::tr("No browser opened the page to print. It is saved as %1: open it in a browser to "
                        "print it.")
                .arg(QDir::toNativeSeparators(path)));
    co_return;
}

} // namespace tandivo::documents
