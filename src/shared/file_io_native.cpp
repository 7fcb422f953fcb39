/*
 * Reads and writes whole text files at paths the user chooses. Picking a file runs in two steps:
 * the chooser yields a path, then readTextFile runs away from the calling thread with its own
 * copies of path and limit. Saving encodes and writes in the coroutine itself, after the chooser
 * has answered. A cancelled chooser ends as none, while a file that fails ends as FileIoError.
 */
#include "shared/file_io_native.h"

#include "platform/file_chooser.h"

#include "core/off_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tandivo {

namespace {

// Whole megabytes, rounded down: 1572864 bytes read as "1 MB", while 1048575 bytes are still given
// in bytes.
QString sizeText(qint64 bytes)
{
    constexpr qint64 mib = qint64(1024) * 1024;
    if (bytes >= mib)
        return QCoreApplication::translate("FileIo", "%1 MB").arg(bytes / mib);
    return QCoreApplication::translate("FileIo", "%1 bytes").arg(bytes);
}

} // namespace

QStringList csvFileFilters()
{
    return {QCoreApplication::translate("FileIo", "CSV files (*.csv)"),
            QCoreApplication::translate("FileIo", "Text files (*.txt)"),
            QCoreApplication::translate("FileIo", "All files (*)")};
}

QString readTextFile(const QString &path, std::optional<qint64> maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileIoError(file.errorString());
    // One byte more than allowed tells a file that is too long, whatever its
    // size claims (a device or a file still growing).
    const QByteArray bytes = maxBytes ? file.read(*maxBytes + 1) : file.readAll();
    // A failed read can return a short or empty array, which looks like a short or empty file.
    // Only the error state tells them apart.
    if (file.error() != QFileDevice::NoError)
        throw FileIoError(file.errorString());
    // With a limit of 10, up to 11 bytes are asked for: a file of exactly 10 passes, and an 11th
    // byte refuses it.
    if (maxBytes && bytes.size() > *maxBytes)
        throw FileIoError(
            QCoreApplication::translate("FileIo", "it is larger than %1.").arg(sizeText(*maxBytes)));
    // Stateless: a sequence cut short at the end is an error, not a wait for
    // more bytes. A leading byte-order mark is dropped.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder does its work while its result is converted to QString, so hasError() means
    // something only after this line.
    QString text = decode(bytes);
    if (decode.hasError())
        throw FileIoError(QCoreApplication::translate(
            "FileIo", "it is not UTF-8 text. Save it as \"CSV UTF-8\" and choose it again."));
    return text;
}

// Not a coroutine itself: it hands the chooser's task on to the caller, who awaits it.
QCoro::Task<std::optional<QString>> chooseTextFile(QWidget *context, QStringList nameFilters)
{
    return platform::FileChooser::current().chooseOpenFile(
        context, QCoreApplication::translate("FileIo", "Choose a file"), std::move(nameFilters));
}

QCoro::Task<std::optional<QString>> pickTextFile(QWidget *context, QStringList nameFilters,
                                                 std::optional<qint64> maxBytes)
{
    const std::optional<QString> path = co_await chooseTextFile(context, std::move(nameFilters));
    if (!path)
        co_return std::nullopt;
    // Captures by value, so the work on the other thread refers to nothing in this coroutine's
    // frame.
    auto read = [path = *path, maxBytes] { return readTextFile(path, maxBytes); };
    QString text = co_await runOffThread(std::move(read));
    co_return text;
}

QCoro::Task<std::optional<QString>> saveTextFile(QWidget *context, QString suggestedName, QString text,
                                                 QStringList nameFilters)
{
    const std::optional<QString> path = co_await platform::FileChooser::current().chooseSavePath(
        context, QCoreApplication::translate("FileIo", "Save as"), suggestedName, nameFilters);
    if (!path)
        co_return std::nullopt;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so an existing file
    // keeps its old content when anything fails before that.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileIoError(file.errorString());
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false.
    file.write(text.toUtf8());
    if (!file.commit())
        throw FileIoError(file.errorString());
    co_return QDir::toNativeSeparators(*path);
}

} // namespace tandivo
