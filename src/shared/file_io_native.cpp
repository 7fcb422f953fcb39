#include "shared/file_io_native.h"

#include "platform/file_chooser.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tandivo {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FileIo", text);
}

} // namespace

QStringList csvFileFilters()
{
    return {tr("CSV files (*.csv)"), tr("Text files (*.txt)"), tr("All files (*)")};
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileIoError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileIoError(file.errorString());
    // Stateless: a sequence cut short at the end is an error, not a wait for
    // more bytes. A leading byte-order mark is dropped.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        throw FileIoError(tr("it is not UTF-8 text. Save it as \"CSV UTF-8\" and choose it again."));
    return text;
}

QCoro::Task<std::optional<QString>> pickTextFile(QWidget *context, QStringList nameFilters)
{
    const std::optional<QString> path =
        co_await platform::FileChooser::current().chooseOpenFile(context, tr("Choose a file"), nameFilters);
    if (!path)
        co_return std::nullopt;
    co_return readTextFile(*path);
}

QCoro::Task<bool> saveTextFile(QWidget *context, QString suggestedName, QString text, QStringList nameFilters)
{
    const std::optional<QString> path = co_await platform::FileChooser::current().chooseSavePath(
        context, tr("Save as"), suggestedName, nameFilters);
    if (!path)
        co_return false;
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileIoError(file.errorString());
    file.write(text.toUtf8());
    if (!file.commit())
        throw FileIoError(file.errorString());
    co_return true;
}

} // namespace tandivo
